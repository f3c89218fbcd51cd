// The font object: loading, sizes sharing one file, and measuring through the layout the
// drawing calls use.
#include "engine/font.h"
#include "engine/font_internal.h"

#include <algorithm>
#include <vector>

#include "base/debugger.h"
#include "platform/text/font_face.h"
#include "platform/text/text_layout.h"

namespace {

namespace text = vantor::platform;

// The layout gives the ink as edges and the metrics give it as a corner and a size: edges at -2
// and 10 become inkX -2 and inkWidth 12.
TextMetrics MetricsOf(const text::TextLayout& layout) {
  TextMetrics m;
  m.width = layout.width;
  m.height = layout.height;
  m.lines = layout.lines;
  m.inkX = layout.inkLeft;
  m.inkY = layout.inkTop;
  m.inkWidth = layout.inkRight - layout.inkLeft;
  m.inkHeight = layout.inkBottom - layout.inkTop;
  return m;
}

// Both limits are accepted, so 512 passes and 513 is refused. `error` is written only on a
// refusal, which lets Resized read an empty text as success. The message spells the limits out and
// has to change along with kMinSize and kMaxSize.
bool SizeInRange(std::int32_t pixelSize, const std::string& file, std::string& error) {
  if (pixelSize >= Font::kMinSize && pixelSize <= Font::kMaxSize) return true;
  error = "the font \"" + file + "\" is refused: its size " + std::to_string(pixelSize) + " is outside 1 to 512 pixels";
  return false;
}

void LogRefusal(const char* call, const std::string& error) {
  const std::string line = std::string(call) + ": " + error + ".\n";
  DebugLog.Write(line.c_str(), "");
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;
// A copy takes the error text along with the shared font.
Font::Font(const Font& other) = default;
Font& Font::operator=(const Font& other) = default;

bool Font::Load(const char* fileName, std::int32_t pixelSize) {
  const std::string file = fileName != nullptr ? fileName : "";
  std::string error;
  std::shared_ptr<const text::FontFace> face;
  // A size out of range leaves `face` null without opening the file, so the check below handles
  // both kinds of refusal.
  if (SizeInRange(pixelSize, file, error)) face = text::OpenFontFace(file, error);
  if (face == nullptr) {
    error_ = error;
    LogRefusal("Font::Load", error_);
    return false;
  }
  // Replaced only once nothing can be refused any more, so a failed load keeps the old font.
  // Copies made earlier hold their own pointer and stay at the former file and size.
  sized_ = std::make_shared<text::SizedFont>(std::move(face), pixelSize);
  error_.clear();
  return true;
}

bool Font::LoadDefault(std::int32_t pixelSize) { return Load(text::DefaultFontFile(), pixelSize); }

// A refusal is recorded in the returned font; this one is const and keeps its own error text.
Font Font::Resized(std::int32_t pixelSize) const {
  Font font;
  if (sized_ == nullptr) {
    font.error_ = "an empty font has no other size";
  } else if (SizeInRange(pixelSize, text::FaceName(sized_->Face()), font.error_)) {
    font.sized_ = std::make_shared<text::SizedFont>(sized_->SharedFace(), pixelSize);
  }
  if (!font.error_.empty()) LogRefusal("Font::Resized", font.error_);
  return font;
}

bool Font::IsLoaded() const { return sized_ != nullptr; }
// The pointer reaches into `error_`, so a later load or assignment to this font can invalidate it.
const char* Font::GetError() const { return error_.c_str(); }
const char* Font::GetFileName() const { return sized_ != nullptr ? text::FaceName(sized_->Face()).c_str() : ""; }
std::int32_t Font::GetSize() const { return sized_ != nullptr ? sized_->Pixels() : 0; }
std::int32_t Font::GetAscent() const { return sized_ != nullptr ? sized_->Ascent() : 0; }
std::int32_t Font::GetDescent() const { return sized_ != nullptr ? sized_->Descent() : 0; }
std::int32_t Font::GetLineHeight() const { return sized_ != nullptr ? sized_->LineHeight() : 0; }

TextMetrics Font::Measure(const char* text) const { return MeasureBox(text, 0, TextAlign::Left); }

TextMetrics Font::MeasureBox(const char* text, std::int32_t boxWidth, TextAlign align) const {
  if (sized_ == nullptr || text == nullptr) return {};
  text::TextLayout layout;
  text::LayOutText(*sized_, text, boxWidth, vantor::detail::LineAlignmentOf(align), layout);
  return MetricsOf(layout);
}

// Laid out without a box and aligned left, as Measure does it. The index is held to the last
// caret: with 4 entries, index 9 reads entry 3. This needs the layout to give at least one entry
// even for an empty text, since size() - 1 would wrap around on none.
std::int32_t Font::GetCaretX(const char* text, std::int32_t index) const {
  if (sized_ == nullptr || text == nullptr || index < 0) return 0;
  text::TextLayout layout;
  std::vector<std::int32_t> carets;
  text::LayOutText(*sized_, text, 0, text::LineAlignment::left, layout, &carets);
  return carets[std::min<std::size_t>(static_cast<std::size_t>(index), carets.size() - 1)];
}
