// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders a note table to mono samples at kRate. A loop is exactly the table's length and every
// tail that rings past the end (notes, echo) is folded back onto its start, so the end joins
// the start without a click. A one-off sound keeps its tails, with silence trimmed off the end.
#include <string>
#include <vector>

#include "NoteTable.h"

namespace kelvora::synth {

/// Samples in [-pico, pico]; empty with the reason in `error` when an instrument is unknown.
std::vector<float> Renderizar(const TablaNotas& tabla, std::string* error);

}  // namespace kelvora::synth
