// A stored binding together with the templates a drawing is compared with for it, built once
// (`binding_templates`) and kept for as long as the binding does not change, so recognition
// need not normalise every stored shape again for every drawing.
//
// A value type; once built it is only read, so any number of threads may share one through
// `PreparedBindings`.
#pragma once

#include <memory>
#include <vector>

#include "recognizer/normalize.h"
#include "recognizer/records.h"

namespace glidemark::recognizer {

struct PreparedBinding {
  Binding binding;
  // binding_templates(binding), in its order.
  std::vector<NormalizedTemplate> templates;
};

// `binding` with its templates.
[[nodiscard]] PreparedBinding prepare_binding(Binding binding);

// A list of prepared bindings, in the order that gives the best match's tie-break its meaning
// (the store's newest-first order).
using PreparedBindings = std::vector<std::shared_ptr<const PreparedBinding>>;

}  // namespace glidemark::recognizer
