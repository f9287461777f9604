#include "shell/skin_setup.h"

#include <windows.h>

#include "platform/bound_function.h"
#include "shell/file_operations.h"
#include "shell/run_directory.h"
#include "shell/skin_data.h"
#include "skin_engine.h"

namespace {

constexpr char kEngineFileName[] = "SkinEngine.dll";
constexpr char kAttachFunction[] = "SkinAttachImage";

Text EnginePath() { return JoinText(RunDirectory(), "\\", kEngineFileName); }

ByteSet BuiltinSkinImage(int32_t number) {
  if (number < 1 || number > kBuiltinSkinCount) return ByteSet();
  return ByteSet(kBuiltinSkinImages[number - 1]);
}

}  // namespace

void ReleaseSkinEngine() {
  if (FileExists(EnginePath())) return;
  WriteBytesToFile(EnginePath(), ByteSet(kSkinEngineImage));
  SetFileAttributeBits(EnginePath(), FILE_ATTRIBUTE_HIDDEN);
}

void ApplyBuiltinSkin(int32_t number) {
  ReleaseSkinEngine();
  const ByteSet image = BuiltinSkinImage(number);
  const int32_t size = BytesLength(image);
  const Text enginePath = EnginePath();
  const auto attach = BindFunction<SkinAttachImageProc>({enginePath.View(), kEngineFileName}, kAttachFunction);
  attach(image.Data(), size, "", 0, 0, 0);
}
