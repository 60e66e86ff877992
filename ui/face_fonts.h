#pragma once
// The face's captions are laid out for three Windows fonts that Linux lacks.
// Their places are taken by fonts that the set-up installs ("Amiri", a Naskh
// face with a bold weight that shapes the Arabic captions, and "DejaVu Sans"),
// so the display shows the same bold Naskh face on every desktop, whatever
// fonts it happens to carry.

#include <QFont>

namespace nimbrel {

// Idempotent; call before the window's fonts are resolved.
void InstallFontSubstitutes();

// `font` asking for its installed substitutes in place of each family this
// machine lacks (a family with no installed substitute stays as it is).
// Qt would try the missing family first, and fontconfig would sort every
// installed font for it before Qt reached the substitute, for the same face in
// the end. Part of the start-up tuning (start_up.h), made here as the captions
// measure themselves while the window is made: the four captions take 3 ms
// less, the first frame comes 2 ms sooner (medians of 40 and 600 runs).
QFont WithInstalledFamilies(QFont font);

}  // namespace nimbrel
