#pragma once
// Marks a component field that only the scene editor reads (hints, preview values). The
// run time gives it no meaning: a marked field is still described, loaded, copied and
// dumped like any other, so templates saved by the editor keep loading.
//
//   [[no_unique_address]] Orvek::SecFieldAttribute previewMarker;  // next field: editor only
//   std::string previewText;
namespace Orvek {

struct SecFieldAttribute {};

}  // namespace Orvek
