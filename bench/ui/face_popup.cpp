// The system's floor for bench/ui/startup_bench.sh --floor, for the Windows
// edition: a plain pop-up window of the face's size at the face's place,
// painting the face bitmap from its own resources in place, and nothing
// else. Whatever Nimbrel.exe spends beyond this under the same Wine is its own.
//
// With --hold it shows nothing and stays until stopped, holding the prefix's
// desktop as a running shell would: Wine closes the desktop (explorer.exe) a
// second after its last program ends, and the next program would pay for
// starting it again, or not, by the order the programs run in.

#include <windows.h>

namespace {

const BITMAPINFOHEADER* face = nullptr;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const auto* info = reinterpret_cast<const BITMAPINFO*>(face);
      const auto* bits = reinterpret_cast<const char*>(face) + face->biSize;
      SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(face->biWidth), static_cast<DWORD>(face->biHeight), 0, 0, 0,
                        static_cast<UINT>(face->biHeight), bits, info, DIB_RGB_COLORS);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE module, HINSTANCE, LPSTR commandLine, int show) {
  if (lstrcmpA(commandLine, "--hold") == 0) {
    GetDesktopWindow();
    Sleep(INFINITE);
  }
  HRSRC found = FindResourceW(module, L"FACE", MAKEINTRESOURCEW(2));  // RT_BITMAP
  if (!found) return 1;
  face = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"FacePopup";
  RegisterClassW(&windowClass);
  HWND window =
      CreateWindowExW(0, L"FacePopup", L"Face", WS_POPUP, 256, 140, 503, 418, nullptr, nullptr, module, nullptr);
  ShowWindow(window, show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
