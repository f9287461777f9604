#include "default_translator.h"

namespace {

// Gives every text back unchanged. It holds the place of the dictionary, which
// loads from the data directory and takes over here once it is part of the build.
class UnchangedText final : public Translator {
 public:
  std::string Translate(std::string_view text, Language, Language) const override { return std::string(text); }
};

}  // namespace

std::unique_ptr<Translator> LoadDefaultTranslator(const std::filesystem::path&, std::string&) {
  return std::make_unique<UnchangedText>();
}

std::string_view DefaultTranslatorAttribution() { return "translation data: none, texts come back unchanged"; }
