#pragma once
// The face opened to the keyboard's focus and to screen readers.
//
// The face is one picture with invisible hotspots over it: on their own they
// are out of the keyboard's reach and mean nothing to a screen reader. Here:
//  - the display and the eighteen hotspots (the sixteen keys, the figure and
//    the Exit word) take focus with Tab and Shift+Tab, never with a click, in
//    reading order: the display, the keys row by row as painted, the figure,
//    the Exit word;
//  - Space presses the hotspot in focus as a click would; every other key
//    goes on to the window, which types it (Enter is equals wherever the
//    focus is);
//  - the control in focus wears a focus mark over the face, a rounded frame
//    just outside its rectangle (the display's: its window); nothing else of
//    the face changes;
//  - to assistive technology each hotspot is a push button named in the
//    user's language, whose press action runs its click handler; every label
//    is static text that reads its caption, the display being named for what
//    it is and what it shows, and each change of a caption is announced;
//  - the context menu is a popup menu whose items are menu items named in
//    the user's language (the face's own Arabic words stay on the screen),
//    the checkable one with its state.

class QWidget;

namespace nimbrel {

// Opens `form`, made from the face's stored layout, to the keyboard and to
// screen readers.
// Call once its controls exist. The names follow the translators installed,
// then and later.
void OpenToKeyboardAndReaders(QWidget& form);

}  // namespace nimbrel
