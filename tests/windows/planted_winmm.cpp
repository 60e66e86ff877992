// A winmm.dll that someone has left beside Nimbrel.exe, or in the folder it
// is started from (tests/wine/planted_dll_test.sh). If it is ever loaded, it
// leaves a mark beside itself: a file named planted-winmm-was-loaded.
// It exports what the calculator takes from the real winmm.dll, so that a
// program that imports it would start and run with it, never noticing.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  wchar_t* folderEnd = std::wcsrchr(path, L'\\');
  if (!folderEnd) return TRUE;
  static constexpr wchar_t kMark[] = L"planted-winmm-was-loaded";
  if ((folderEnd - path) + 1 + sizeof kMark / sizeof kMark[0] > MAX_PATH) return TRUE;
  std::wcscpy(folderEnd + 1, kMark);
  const HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
  return TRUE;
}

// Plays nothing.
extern "C" __declspec(dllexport) BOOL WINAPI PlaySoundA(LPCSTR, HMODULE, DWORD) { return FALSE; }
