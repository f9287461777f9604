// An engine's health as /healthz shows it.
#pragma once

#include <nlohmann/json.hpp>

#include "engines/engine.h"

// {"name":"openai#1","kind":"openai","url":"...","model":"...","state":"open",
//  "consecutive_failures":5,"last_error":"HTTP 500","cool_down_ms":5000,
//  "probe_in_ms":1200,"in_flight":0,"max_in_flight":16}; "model" only where the kind
// has one. No key and no key variable.
nlohmann::ordered_json EngineHealthJson(const EngineHealth& health);
