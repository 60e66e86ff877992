#pragma once
// The face's captions are laid out for three Windows fonts that Linux lacks.
// Their places are taken by fonts that the set-up installs ("Amiri", a Naskh
// face with a bold weight that shapes the Arabic captions, and "DejaVu Sans"),
// so the display shows the same bold Naskh face on every desktop, whatever
// fonts it happens to carry.

namespace nimbrel {

// Idempotent; call before the window's fonts are resolved.
void InstallFontSubstitutes();

}  // namespace nimbrel
