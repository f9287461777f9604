// Binding of library functions by name: a function is looked up (LoadLibraryA,
// GetProcAddress) at its first call and kept for the rest of the run; its library
// stays loaded until ReleaseBoundLibraries(). When no candidate library can be
// loaded or none exports the function, an error box names the library file and the
// function, and the process ends with exit code -1. Windows only.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

// The address of `function` in the first of `libraries` that loads and exports it,
// tried in order; never returns on failure.
void* BindFunctionByName(std::initializer_list<std::string_view> libraries, std::string_view function);

// The same as a typed pointer, e.g. for a library whose path is known only at run
// time: static auto attach = BindFunction<AttachFn>({enginePath, "SkinEngine.dll"}, "SkinAttachImage");
template <class Pointer>
Pointer BindFunction(std::initializer_list<std::string_view> libraries, std::string_view function) {
  return reinterpret_cast<Pointer>(BindFunctionByName(libraries, function));
}

// Frees every library loaded for a binding (at shutdown). A BoundFunction called
// afterwards binds afresh.
void ReleaseBoundLibraries();

namespace bound_function_detail {
// Bumped by ReleaseBoundLibraries, so bindings made before it are not used after.
unsigned LibraryGeneration();
}  // namespace bound_function_detail

// One function of one library, bound at its first call. Pointer is the function's
// pointer type with its calling convention, e.g. BOOL(WINAPI*)(HINTERNET).
template <class Pointer>
class BoundFunction {
 public:
  constexpr BoundFunction(const char* library, const char* function) : library_(library), function_(function) {}

  Pointer Get() {
    if (!pointer_ || generation_ != bound_function_detail::LibraryGeneration()) {
      pointer_ = BindFunction<Pointer>({library_}, function_);
      generation_ = bound_function_detail::LibraryGeneration();
    }
    return pointer_;
  }

 private:
  const char* library_;
  const char* function_;
  Pointer pointer_ = nullptr;
  unsigned generation_ = 0;
};
