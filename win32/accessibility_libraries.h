#pragma once
// The DLLs that open the face to screen readers: COM (ole32.dll and
// oleaut32.dll), oleacc.dll, which hands the accessible object out, and UI
// Automation's uiautomationcore.dll. They are loaded from the system folder
// when first needed, not imported: the program starts as fast without them,
// and none of them is one of the DLLs Windows keeps in its known list.

#include <windows.h>

#include <oleacc.h>

#include <cstddef>
#include <string_view>

namespace nimbrel::win32 {

// COM's and oleacc.dll's calls; ready once every one was found.
struct Com {
  decltype(&CoInitializeEx) coInitializeEx = nullptr;
  decltype(&CoUninitialize) coUninitialize = nullptr;
  decltype(&CoDisconnectObject) coDisconnectObject = nullptr;
  decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
  decltype(&SysFreeString) sysFreeString = nullptr;
  decltype(&LresultFromObject) lresultFromObject = nullptr;
  decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;

  bool Ready() const {
    return coInitializeEx && coUninitialize && coDisconnectObject && sysAllocStringLen && sysFreeString &&
           lresultFromObject && createStdAccessibleObject;
  }
};

// Loads the three DLLs the first time.
const Com& LoadCom();

// A string for the caller, which frees it with SysFreeString.
BSTR NewString(const wchar_t* text, std::size_t length);

// COM on the window's thread: started at the first need, ended with this.
class ComApartment {
 public:
  ComApartment() = default;
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // Starts COM, once; false when it cannot be had. Another apartment already
  // set up on this thread serves as well.
  bool Start();

 private:
  bool started_ = false;
};

// Raises UI Automation's notification of `news` for `window`, which Narrator
// and NVDA read; a new one replaces one not yet spoken. uiautomationcore.dll
// is loaded the first time. Windows before 10 (1709) and Wine 8 lack the
// notification: nothing is raised there.
void RaiseUiaNotification(HWND window, std::wstring_view news, ComApartment& apartment);

}  // namespace nimbrel::win32
