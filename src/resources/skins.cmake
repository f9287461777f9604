# The skin engine image and the skin images the program carries (filled in with the engine).
