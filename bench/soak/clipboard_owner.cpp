/*
 * Works the X selection protocol from both ends, as the owner that serves a paste and as the
 * client that asks for a copy. Nothing here waits: Own and Ask send their requests and return, and
 * the caller must keep passing its connection's events to Handle, which serves, notes a loss, or
 * stores an answer. The vanishing owner has its own connection, so its events reach only
 * PumpVanishing. Requests are answered from the kind and text that the last Own on the main
 * connection stored.
 */
#include "bench/soak/clipboard_owner.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <utility>
#include <vector>

namespace soak {

ClipboardOwner::ClipboardOwner(Display* dpy) : dpy_(dpy) {
  clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
  utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
  targets_ = XInternAtom(dpy_, "TARGETS", False);
  text_ = XInternAtom(dpy_, "TEXT", False);
  png_ = XInternAtom(dpy_, "image/png", False);
  plain_ = XInternAtom(dpy_, "text/plain;charset=utf-8", False);
  readProp_ = XInternAtom(dpy_, "NIMBREL_SOAK_READ", False);
  incr_ = XInternAtom(dpy_, "INCR", False);
  const Window root = DefaultRootWindow(dpy_);
  clipWin_ = XCreateSimpleWindow(dpy_, root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(dpy_, clipWin_, PropertyChangeMask);
  // Every new owner of the clipboard, the program taking it again too.
  int fixesError = 0;
  // Without XFixes, fixesEvent_ stays 0, Handle skips its notifications and claims_ never rises.
  if (XFixesQueryExtension(dpy_, &fixesEvent_, &fixesError)) {
    XFixesSelectSelectionInput(dpy_, root, clipboard_, XFixesSetSelectionOwnerNotifyMask);
  }
}

void ClipboardOwner::Own(Clip kind, std::string text) {
  CloseVanishing();
  if (kind == Clip::Vanishing) {
    // A separate connection lets this owner die alone: closing it destroys its window, and the
    // server then drops the selection.
    vanishing_ = XOpenDisplay(nullptr);
    if (!vanishing_) return;
    vanishingWin_ = XCreateSimpleWindow(vanishing_, DefaultRootWindow(vanishing_), -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(vanishing_, XInternAtom(vanishing_, "CLIPBOARD", False), vanishingWin_, CurrentTime);
    // The claim would otherwise sit in this connection's output buffer.
    XSync(vanishing_, False);
    owned_ = false;
    return;
  }
  XSetSelectionOwner(dpy_, clipboard_, clipWin_, CurrentTime);
  if (kind == Clip::NoOwner) {
    XSetSelectionOwner(dpy_, clipboard_, None, CurrentTime);
    owned_ = false;
  } else {
    // XSetSelectionOwner reports no failure, so the server is asked who owns the selection now.
    owned_ = XGetSelectionOwner(dpy_, clipboard_) == clipWin_;
  }
  XSync(dpy_, False);
  ownedKind_ = kind;
  ownedText_ = std::move(text);
}

void ClipboardOwner::Handle(const XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      ServeRequest(event.xselectionrequest);
      break;
    case SelectionClear:
      if (event.xselectionclear.window == clipWin_) owned_ = false, cleared_ = true;
      break;
    case SelectionNotify:
      if (event.xselection.requestor != clipWin_) break;
      // Set for a refusal too, so a caller polling Answered stops waiting; Problem has meaning
      // only while Fetched is empty.
      fetchDone_ = true;
      fetchProblem_ = "the owner refused";
      if (event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long n, after;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 4 MiB is read.
        if (XGetWindowProperty(dpy_, clipWin_, readProp_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after,
                               &data) == Success &&
            type != incr_ && format == 8) {
          fetched_ = std::string(reinterpret_cast<char*>(data), n);
        } else {
          fetchProblem_ = "an answer of format " + std::to_string(format) + (type == incr_ ? ", INCR" : "");
        }
        if (data) XFree(data);
      }
      break;
    default:
      if (fixesEvent_ && event.type == fixesEvent_ + XFixesSelectionNotify) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        // The soak's own two windows don't count as claims. vanishingWin_ keeps its value after
        // its connection closes, so a late notification is still recognised.
        if (notify.owner != None && notify.owner != clipWin_ && notify.owner != vanishingWin_) ++claims_;
      }
      break;
  }
}

void ClipboardOwner::ServeRequest(const XSelectionRequestEvent& request) {
  // Refusals count as well; a paste polls this number to see that Wine has asked.
  ++served_;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = dpy_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Older clients may name no property; by convention the target's name then serves.
  const Atom property = request.property == None ? request.target : request.property;
  const bool image = ownedKind_ == Clip::Image;
  bool ascii = true;
  // STRING means Latin-1, so it is offered only for pure ASCII: "é" is C3 A9 in UTF-8, both bytes
  // at or above 0x80, and rules it out.
  for (const char c : ownedText_) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (request.owner == clipWin_ && request.selection == clipboard_ && owned_) {
    if (request.target == targets_) {
      std::vector<Atom> offered{targets_};
      if (image) {
        offered.push_back(png_);
      } else {
        offered.insert(offered.end(), {utf8_, plain_, text_});
        if (ascii) offered.push_back(XA_STRING);
      }
      XChangeProperty(dpy_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
      reply.property = property;
    } else if (image && request.target == png_) {
      static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
      XChangeProperty(dpy_, request.requestor, property, png_, 8, PropModeReplace, png, sizeof png);
      reply.property = property;
    } else if (!image && (request.target == utf8_ || request.target == plain_ || request.target == text_ ||
                          (request.target == XA_STRING && ascii))) {
      // TEXT leaves the encoding to the owner, so the reply must name the real type.
      const Atom type = request.target == text_ ? utf8_ : request.target;
      XChangeProperty(dpy_, request.requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(ownedText_.data()), static_cast<int>(ownedText_.size()));
      reply.property = property;
    }
  }
  // Sent after the property is written, and also when refusing, with property None, so that the
  // requestor isn't left waiting.
  XSendEvent(dpy_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy_);
}

void ClipboardOwner::Ask() {
  fetchDone_ = false;
  fetched_.reset();
  fetchProblem_ = "no answer within 10 s";
  // A leftover from an earlier answer must not be taken for the new one.
  XDeleteProperty(dpy_, clipWin_, readProp_);
  XConvertSelection(dpy_, clipboard_, utf8_, readProp_, clipWin_, CurrentTime);
  XFlush(dpy_);
}

void ClipboardOwner::CloseVanishing() {
  if (!vanishing_) return;
  XCloseDisplay(vanishing_);
  vanishing_ = nullptr;
}

void ClipboardOwner::PumpVanishing() {
  while (vanishing_ && XPending(vanishing_)) {
    XEvent event;
    XNextEvent(vanishing_, &event);
    // Closing nulls vanishing_, which ends the loop before XPending could touch the closed
    // display.
    if (event.type == SelectionRequest) CloseVanishing();
  }
}

}  // namespace soak
