#pragma once
// What the Windows edition takes from Windows itself while it runs: the
// resources it carries in its own module, and DLLs of the system, opened from
// the system folder and nowhere else. The loader looks for a DLL that is not
// one of the system's KnownDLLs in the program's folder first: a DLL of the
// same name left there (or in the current folder) would run its code inside
// the calculator. Nimbrel.exe therefore imports only KnownDLLs, sets the
// default search to the system folder before it does anything else
// (win32/main.cpp), and takes every other DLL from here: winmm.dll, which
// plays the clips, and COM, oleacc.dll and uiautomationcore.dll for screen
// readers.

#include <windows.h>

#include <string_view>

namespace nimbrel::win32 {

// The bytes of a resource of `resources` (a name, or MAKEINTRESOURCEA of an
// id), in place; empty when it has none.
std::string_view ResourceBytes(HMODULE resources, const char* name, const char* type);

class SystemLibrary {
 public:
  // Loads `name` ("winmm.dll") from the system folder; a DLL that is not
  // there leaves the library empty, and every function missing.
  explicit SystemLibrary(const wchar_t* name) noexcept;
  ~SystemLibrary();
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return module_ != nullptr; }

  // The exported function `name` as a pointer of its own type, written as
  // the function's declaration gives it (Find<decltype(waveOutOpen)>); null
  // when the library or the function is missing.
  template <typename Function>
  Function* Find(const char* name) const noexcept {
    // Through void (*)(), which converts to every function pointer type.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(FindAddress(name)));
  }

 private:
  FARPROC FindAddress(const char* name) const noexcept;

  HMODULE module_;
};

}  // namespace nimbrel::win32
