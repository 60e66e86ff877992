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
// installed font for it before Qt reached the substitute: about a
// millisecond per caption at start-up, for the same face in the end.
QFont WithInstalledFamilies(QFont font);

}  // namespace nimbrel
