/*
 * Loads libraries by name on demand, each at most once, keeping them in a map keyed by the name
 * used, and takes a function from the first candidate library that exports it.
 * ReleaseBoundLibraries frees them all and bumps a counter that BoundFunction compares, so
 * pointers taken before the release are bound again.
 */
#include "platform/bound_function.h"

#include <map>
#include <string>

#include "platform/fatal.h"

namespace {

// Libraries loaded for bindings, by the name they were loaded under; each holds
// one reference of ours.
std::map<std::string, HMODULE, std::less<>>& LoadedLibraries() {
  static std::map<std::string, HMODULE, std::less<>> libraries;
  return libraries;
}

// Starts at 1, above the 0 that a fresh BoundFunction holds.
unsigned generation = 1;

HMODULE LoadForBinding(std::string_view name) {
  auto& loaded = LoadedLibraries();
  // The transparent comparator lets a string_view be looked up directly. A name seen before
  // returns the stored handle without taking another reference.
  if (auto found = loaded.find(name); found != loaded.end()) return found->second;
  std::string terminated(name);
  HMODULE module = LoadLibraryA(terminated.c_str());
  // A failed load is not stored, so a later binding tries the library again.
  if (module) loaded.emplace(std::move(terminated), module);
  return module;
}

std::string FailureMessage(std::initializer_list<std::string_view> libraries, std::string_view function) {
  std::string names;
  for (std::string_view library : libraries) {
    if (!names.empty()) names += " or ";
    names += library;
  }
  return "Cannot bind the function " + std::string(function) + " of " + names +
         ": the library cannot be loaded or does not export it.";
}

}  // namespace

void* BindFunctionByName(std::initializer_list<std::string_view> libraries, std::string_view function) {
  // GetProcAddress needs a NUL-terminated name, which a string_view may lack.
  std::string terminated(function);
  for (std::string_view library : libraries) {
    HMODULE module = LoadForBinding(library);
    if (!module) continue;
    if (FARPROC address = GetProcAddress(module, terminated.c_str())) return reinterpret_cast<void*>(address);
  }
  // Reached only when no candidate both loaded and exported the function.
  FailFatally(FailureMessage(libraries, function));
}

void ReleaseBoundLibraries() {
  for (auto& [name, module] : LoadedLibraries()) FreeLibrary(module);
  LoadedLibraries().clear();
  ++generation;
}

unsigned bound_function_detail::LibraryGeneration() { return generation; }
