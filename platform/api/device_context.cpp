// Device contexts are kept in a small table keyed by an id that only grows, so a handle that
// was released is never mistaken for a later one.
#include "platform/api/device_context.h"

#include <cstdint>
#include <map>

namespace vantor::platform {
namespace {

struct ContextTable {
  std::map<std::uintptr_t, DeviceContext> live;
  std::uintptr_t nextId = 1;
};

ContextTable& Table() {
  static ContextTable table;
  return table;
}

}  // namespace

HDC OpenDeviceContext(const DeviceContext& context) {
  ContextTable& table = Table();
  const std::uintptr_t id = table.nextId++;
  table.live[id] = context;
  return reinterpret_cast<HDC>(id);
}

DeviceContext* FindDeviceContext(HDC dc) {
  auto& live = Table().live;
  auto found = live.find(reinterpret_cast<std::uintptr_t>(dc));
  return found == live.end() ? nullptr : &found->second;
}

void CloseDeviceContext(HDC dc) { Table().live.erase(reinterpret_cast<std::uintptr_t>(dc)); }

void ResetDeviceContexts() { Table().live.clear(); }

}  // namespace vantor::platform
