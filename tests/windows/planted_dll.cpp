// A DLL planted under the name of a system DLL (winmm.dll, oleacc.dll,
// uiautomationcore.dll) beside Nimbrel.exe or in the folder it is started
// from, to show that the program never loads it (tests/wine/
// planted_dll_test.sh, msaa_e2e.sh). If it is ever loaded, it leaves a mark
// beside itself: for winmm.dll a file named planted-winmm-was-loaded. Built
// as winmm.dll it exports what the calculator takes from the real one, so
// that a program importing it would start and run with it, never noticing.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  wchar_t* folderEnd = std::wcsrchr(path, L'\\');
  wchar_t* extension = std::wcsrchr(path, L'.');
  if (!folderEnd || !extension || extension < folderEnd) return TRUE;
  // planted-<name>-was-loaded, in place of the DLL's own file name, in
  // lower case whatever case the loader gave it.
  std::wstring name(folderEnd + 1, extension);
  for (wchar_t& c : name) c = std::towlower(c);
  const std::wstring mark = std::wstring(path, folderEnd + 1) + L"planted-" + name + L"-was-loaded";
  const HANDLE file =
      CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}

#ifdef NIMBREL_PLANTED_WINMM
// Has no device (MMSYSERR_NODRIVER, 6), so plays nothing.
extern "C" {
__declspec(dllexport) UINT WINAPI waveOutOpen(void*, UINT, const void*, DWORD_PTR, DWORD_PTR, DWORD) { return 6; }
__declspec(dllexport) UINT WINAPI waveOutPrepareHeader(void*, void*, UINT) { return 6; }
__declspec(dllexport) UINT WINAPI waveOutWrite(void*, void*, UINT) { return 6; }
__declspec(dllexport) UINT WINAPI waveOutUnprepareHeader(void*, void*, UINT) { return 6; }
__declspec(dllexport) UINT WINAPI waveOutGetPosition(void*, void*, UINT) { return 6; }
__declspec(dllexport) UINT WINAPI waveOutReset(void*) { return 6; }
__declspec(dllexport) UINT WINAPI waveOutClose(void*) { return 6; }
}
#endif
