// Handles of the platform's own objects (event semaphores, pipes): numbers
// from 1 on, each mapped to an object that any thread may look up. A caller
// keeps the object it found alive even while another thread closes its
// handle.
#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace pmcore {

template <class H, class T>
struct HandleTable {
  std::mutex mtx;
  std::map<H, std::shared_ptr<T>> map;
  H hNext = 1;
};

template <class H, class T>
H AddHandle(HandleTable<H, T>* ptab, std::shared_ptr<T> p) {
  std::lock_guard<std::mutex> lock(ptab->mtx);
  H h = ptab->hNext++;
  ptab->map[h] = std::move(p);
  return h;
}

template <class H, class T>
std::shared_ptr<T> FindHandle(HandleTable<H, T>* ptab, H h) {
  std::lock_guard<std::mutex> lock(ptab->mtx);
  auto it = ptab->map.find(h);
  return it == ptab->map.end() ? nullptr : it->second;
}

// The object, no longer under its handle; null when the handle is unknown.
template <class H, class T>
std::shared_ptr<T> TakeHandle(HandleTable<H, T>* ptab, H h) {
  std::lock_guard<std::mutex> lock(ptab->mtx);
  auto it = ptab->map.find(h);
  if (it == ptab->map.end()) return nullptr;
  std::shared_ptr<T> p = std::move(it->second);
  ptab->map.erase(it);
  return p;
}

}  // namespace pmcore
