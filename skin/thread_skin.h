// Skinning of a whole GUI thread: its windows now and the ones it creates later.
#pragma once

namespace skin {

// Skins every window of the calling thread and hooks the thread (once) so each
// window it creates from now on is skinned at birth; then redraws what exists.
void SkinCallingThread();

}  // namespace skin
