// msaa_probe: a screen reader's view of a running Nimbrel.exe. From another
// process, as a screen reader does, it asks the window for its client object
// (AccessibleObjectFromWindow, which sends WM_GETOBJECT and unmarshals what
// the program hands out) and reads it through IAccessible alone.
//
//   msaa_probe list              the client and its children, one line each:
//                                  ID ROLE "NAME" value "VALUE" action "ACTION"
//                                  at X,Y WxH hit ID [focusable] [focused] [readonly]
//                                (ID 0 is the client; places in client
//                                coordinates; `hit` is what accHitTest answers
//                                at the child's centre)
//   msaa_probe press NAME        the default action of the child named NAME
//   msaa_probe select NAME       accSelect taking the focus to the child named NAME
//   msaa_probe navigate ID       accNavigate from child ID (0: the client) in
//                                each direction: "next N previous N left N
//                                right N up N down N firstchild N lastchild N",
//                                N "none" where there is nothing
//   msaa_probe focus             the child accFocus names: "ID NAME", or "none"
//   msaa_probe name ID TEXT      waits until child ID is named TEXT
//   msaa_probe description ID    child ID's description, or "none"
//   msaa_probe watch MS          asks every MS ms what the display holds and
//                                where the focus is, and prints a line when
//                                either changed:
//                                  display "VALUE" focus ID
//                                "window" when a window is found, "gone" when
//                                it went; follows the program through its
//                                restarts until it is ended
//   msaa_probe events            prints "ready", then for each focus, name
//                                and value change of the client, one line:
//                                  focus|name|value ID "NAME" "VALUE"
//                                and for each description change:
//                                  description ID "NAME" "DESCRIPTION"
//                                until it is ended
//
// Text is written as UTF-8. Exit status: 0 when it is as asked, 1 when it is
// not (one line on stderr says what was seen), 2 for bad arguments or when
// there is no Nimbrel window to ask.

#include <fcntl.h>
#include <io.h>
#include <oleacc.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "face/version.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Utf8(const wchar_t* text, int length = -1) {
  if (!text) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();  // the final NUL
  return out;
}

std::wstring Wide(std::string_view utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

HWND FindForm() {
  const std::wstring title = Wide(nimbrel::face::kWindowText);
  HWND form = nullptr;
  const auto deadline = Clock::now() + 30s;
  while (!(form = FindWindowW(L"TForm1", title.c_str())) || !IsWindowVisible(form)) {
    if (Clock::now() > deadline) throw std::invalid_argument("no Nimbrel window is shown");
    std::this_thread::sleep_for(20ms);
  }
  return form;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// A reference to a COM object, released when it goes.
template <typename T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// A BSTR property, "" when there is none.
template <typename Getter>
std::string Text(Getter get) {
  BSTR text = nullptr;
  if (FAILED(get(&text)) || !text) return {};
  std::string out = Utf8(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return out;
}

std::string RoleName(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_CLIENT:
      return "client";
    case ROLE_SYSTEM_STATICTEXT:
      return "text";
    case ROLE_SYSTEM_PUSHBUTTON:
      return "button";
    default:
      return "role" + std::to_string(role);
  }
}

struct Client {
  HWND form = nullptr;
  Ref<IAccessible> object;

  Client() {
    form = FindForm();
    const HRESULT got = AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object.p));
    if (FAILED(got) || !object.p) throw Failure("AccessibleObjectFromWindow failed: " + std::to_string(got));
  }

  LONG Count() const {
    LONG count = 0;
    if (FAILED(object->get_accChildCount(&count))) throw Failure("get_accChildCount failed");
    return count;
  }

  std::string Name(LONG id) const {
    return Text([&](BSTR* out) { return object->get_accName(Child(id), out); });
  }

  std::string Value(LONG id) const {
    return Text([&](BSTR* out) { return object->get_accValue(Child(id), out); });
  }

  std::optional<std::string> Description(LONG id) const {
    BSTR text = nullptr;
    if (object->get_accDescription(Child(id), &text) != S_OK || !text) return std::nullopt;
    std::string out = Utf8(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return out;
  }

  std::string Line(LONG id) const {
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accRole(Child(id), &role);
    object->get_accState(Child(id), &state);
    const std::string action = Text([&](BSTR* out) { return object->get_accDefaultAction(Child(id), out); });
    LONG x = 0, y = 0, w = 0, h = 0;
    object->accLocation(&x, &y, &w, &h, Child(id));
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    VARIANT hit;
    VariantInit(&hit);
    object->accHitTest(x + w / 2, y + h / 2, &hit);
    std::string line = std::to_string(id) + " " + (role.vt == VT_I4 ? RoleName(role.lVal) : "?") + " \"" + Name(id) +
                       "\" value \"" + Value(id) + "\" action \"" + action + "\" at " + std::to_string(x - origin.x) +
                       "," + std::to_string(y - origin.y) + " " + std::to_string(w) + "x" + std::to_string(h) +
                       " hit " + (hit.vt == VT_I4 ? std::to_string(hit.lVal) : "none");
    const LONG bits = state.vt == VT_I4 ? state.lVal : 0;
    if (bits & STATE_SYSTEM_FOCUSABLE) line += " focusable";
    if (bits & STATE_SYSTEM_FOCUSED) line += " focused";
    if (bits & STATE_SYSTEM_READONLY) line += " readonly";
    if (bits & STATE_SYSTEM_UNAVAILABLE) line += " unavailable";
    return line;
  }
};

int List() {
  const Client client;
  const LONG count = client.Count();
  for (LONG id = 0; id <= count; ++id) std::printf("%s\n", client.Line(id).c_str());
  return 0;
}

// The id of the child named `name`.
LONG ChildNamed(const Client& client, std::string_view name) {
  const LONG count = client.Count();
  for (LONG id = 1; id <= count; ++id) {
    if (client.Name(id) == name) return id;
  }
  throw Failure("no child is named \"" + std::string(name) + "\"");
}

// accDoDefaultAction (`select`: accSelect taking the focus) on the child
// named `name`.
int Press(std::string_view name, bool select) {
  const Client client;
  const LONG id = ChildNamed(client, name);
  const HRESULT done =
      select ? client.object->accSelect(SELFLAG_TAKEFOCUS, Child(id)) : client.object->accDoDefaultAction(Child(id));
  if (FAILED(done)) throw Failure("the call failed on \"" + std::string(name) + "\": " + std::to_string(done));
  std::printf("%s %ld\n", select ? "selected" : "pressed", id);
  return 0;
}

int Navigate(LONG id) {
  const Client client;
  constexpr std::pair<const char*, LONG> kDirections[] = {{"next", NAVDIR_NEXT},
                                                          {"previous", NAVDIR_PREVIOUS},
                                                          {"left", NAVDIR_LEFT},
                                                          {"right", NAVDIR_RIGHT},
                                                          {"up", NAVDIR_UP},
                                                          {"down", NAVDIR_DOWN},
                                                          {"firstchild", NAVDIR_FIRSTCHILD},
                                                          {"lastchild", NAVDIR_LASTCHILD}};
  std::string line;
  for (const auto& [word, direction] : kDirections) {
    VARIANT end;
    VariantInit(&end);
    client.object->accNavigate(direction, Child(id), &end);
    line += std::string(line.empty() ? "" : " ") + word + " " + (end.vt == VT_I4 ? std::to_string(end.lVal) : "none");
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

int Focus() {
  const Client client;
  VARIANT focus;
  VariantInit(&focus);
  client.object->get_accFocus(&focus);
  if (focus.vt == VT_I4) {
    std::printf("%ld %s\n", focus.lVal, client.Name(focus.lVal).c_str());
  } else {
    std::printf("none\n");
  }
  return 0;
}

int WaitForName(LONG id, std::string_view text) {
  const Client client;
  std::string seen;
  const auto deadline = Clock::now() + 10s;
  while ((seen = client.Name(id)) != text) {
    if (Clock::now() > deadline) {
      throw Failure("child " + std::to_string(id) + " is named \"" + seen + "\", not \"" + std::string(text) + "\"");
    }
    std::this_thread::sleep_for(20ms);
  }
  std::printf("named %s\n", seen.c_str());
  return 0;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (object != OBJID_CLIENT || ClassOf(window) != "TForm1") return;
  Ref<IAccessible> accessible;
  VARIANT which;
  VariantInit(&which);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &accessible.p,
                                       &which))) {
    std::printf("event %lu %ld unreadable\n", event, child);
    return;
  }
  const char* kind = event == EVENT_OBJECT_FOCUS               ? "focus"
                     : event == EVENT_OBJECT_NAMECHANGE        ? "name"
                     : event == EVENT_OBJECT_DESCRIPTIONCHANGE ? "description"
                                                               : "value";
  const std::string name = Text([&](BSTR* out) { return accessible->get_accName(which, out); });
  const std::string text = Text([&](BSTR* out) {
    return event == EVENT_OBJECT_DESCRIPTIONCHANGE ? accessible->get_accDescription(which, out)
                                                   : accessible->get_accValue(which, out);
  });
  std::printf("%s %ld \"%s\" \"%s\"\n", kind, child, name.c_str(), text.c_str());
}

int Description(LONG id) {
  const Client client;
  std::printf("%s\n", client.Description(id).value_or("none").c_str());
  return 0;
}

int Events() {
  const HWND form = FindForm();
  DWORD process = 0;
  GetWindowThreadProcessId(form, &process);
  HWINEVENTHOOK focus =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
  // Name, description and value changes.
  HWINEVENTHOOK changes = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, process,
                                          0, WINEVENT_OUTOFCONTEXT);
  if (!focus || !changes) throw Failure("SetWinEventHook failed");
  std::printf("ready\n");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

int Watch(int ms) {
  for (;;) {
    try {
      const Client client;
      std::printf("window\n");
      std::string last;
      while (IsWindow(client.form)) {
        VARIANT focus;
        VariantInit(&focus);
        client.object->get_accFocus(&focus);
        const std::string line = "display \"" + client.Value(1) + "\" focus " +
                                 (focus.vt == VT_I4 ? std::to_string(focus.lVal) : std::string("none"));
        // A window on its way out answers nothing.
        if (line != last && IsWindow(client.form)) std::printf("%s\n", line.c_str());
        last = line;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }
      std::printf("gone\n");
    } catch (const std::exception&) {
      // No window yet, or it went while being asked.
      std::this_thread::sleep_for(100ms);
    }
  }
}

constexpr const char* kUsage =
    "usage: msaa_probe list | press NAME | select NAME | navigate ID | focus | name ID TEXT | description ID | "
    "watch MS | events\n";

int Run(const std::vector<std::string_view>& args) {
  if (args.empty()) throw std::invalid_argument(kUsage);
  const std::string_view verb = args[0];
  if (verb == "list" && args.size() == 1) return List();
  if (verb == "press" && args.size() == 2) return Press(args[1], false);
  if (verb == "select" && args.size() == 2) return Press(args[1], true);
  if (verb == "navigate" && args.size() == 2) return Navigate(std::stol(std::string(args[1])));
  if (verb == "focus" && args.size() == 1) return Focus();
  if (verb == "name" && args.size() == 3) return WaitForName(std::stol(std::string(args[1])), args[2]);
  if (verb == "description" && args.size() == 2) return Description(std::stol(std::string(args[1])));
  if (verb == "watch" && args.size() == 2) return Watch(std::stoi(std::string(args[1])));
  if (verb == "events" && args.size() == 1) return Events();
  throw std::invalid_argument(kUsage);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Lines end in LF alone, for the shell scripts that read them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::vector<std::string> owned;
  for (int i = 1; i < argc; ++i) owned.push_back(Utf8(argv[i]));
  const std::vector<std::string_view> args(owned.begin(), owned.end());
  try {
    return Run(args);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "msaa_probe: %s", error.what());
    if (std::string_view(error.what()).back() != '\n') std::fputc('\n', stderr);
    return 2;
  }
}
