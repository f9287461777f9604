// The translator that the gateway answers with when no other engine is set up,
// loaded from its data directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "translator.h"

// The translator for the data in `dataDir`; nullptr with `error` set when the data
// cannot be loaded.
std::unique_ptr<Translator> LoadDefaultTranslator(const std::filesystem::path& dataDir, std::string& error);

// Where the translations come from and under what terms, one line for --version.
std::string_view DefaultTranslatorAttribution();
