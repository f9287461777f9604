#include "engines/engine_health_json.h"

nlohmann::ordered_json EngineHealthJson(const EngineHealth& health) {
  nlohmann::ordered_json ordered;
  ordered["name"] = health.name;
  ordered["kind"] = EngineKindName(health.kind);
  ordered["url"] = health.url;
  if (!health.model.empty()) ordered["model"] = health.model;
  ordered["state"] = BreakerStateName(health.breaker.state);
  ordered["consecutive_failures"] = health.breaker.consecutive_failures;
  ordered["last_error"] = health.breaker.last_error;
  ordered["cool_down_ms"] = health.breaker.cool_down.count();
  ordered["probe_in_ms"] = health.breaker.probe_in.count();
  ordered["in_flight"] = health.in_flight;
  ordered["max_in_flight"] = health.max_in_flight;
  return ordered;
}
