// The ring of slots through which a WorkerTeam's workers hand the items of
// one pass (pieces to encode, chunks to decode) to the writer, in order.
//
// A worker takes the next item whose slot is free, at most `in_flight`
// ahead of the one being written. The writer never waits for a worker (a
// busy machine may not run one for a while): an item that is not ready it
// makes itself, and a worker still on it is abandoned; that slot frees when
// its worker is done. Take() and Finish() take the team's lock themselves;
// the writer's members run under it.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "worker_team.h"

namespace vorsel::codec {

template <typename Payload>
class OrderedSlots {
 public:
  // Items `first` .. `items` − 1 go through the ring; those before are the
  // writer's own.
  OrderedSlots(WorkerTeam& team, std::size_t items, std::size_t in_flight, std::size_t first = 0)
      : team_(team), items_(items), next_(first), written_(first), slots_(in_flight) {}

  // Worker: waits for the next item with a free slot and claims it; nothing
  // once the team stops or every item is taken.
  std::optional<std::size_t> Take() {
    std::unique_lock<std::mutex> hold(team_.lock());
    team_.workers().wait(hold, [&] {
      return team_.stopping() || next_ >= items_ ||
             (next_ < written_ + slots_.size() && SlotOf(next_).state == State::kFree);
    });
    if (team_.stopping() || next_ >= items_) return std::nullopt;
    const std::size_t item = next_++;
    SlotOf(item).item = item;
    SlotOf(item).state = State::kMaking;
    return item;
  }

  // The payload of `item`'s slot: a worker's between Take() and Finish(),
  // the writer's once Ready() said so.
  Payload& operator[](std::size_t item) { return SlotOf(item).payload; }

  // Worker: `item` is made; wakes the writer when it is the one it waits for.
  void Finish(std::size_t item) {
    bool wanted;
    {
      const std::lock_guard<std::mutex> hold(team_.lock());
      Slot& slot = SlotOf(item);
      slot.state = slot.abandoned ? State::kFree : State::kReady;
      slot.abandoned = false;
      wanted = item == written_;
    }
    if (wanted) team_.WakeWriter();
  }

  // Writer: the item to write next.
  std::size_t written() const { return written_; }

  // Writer: whether the next item is ready in its slot. When it is not, it
  // is the writer's to make: no worker takes it, and one on it is abandoned.
  bool ClaimNext() {
    Slot& slot = SlotOf(written_);
    if (slot.state == State::kReady && slot.item == written_) return true;
    if (next_ <= written_) {
      next_ = written_ + 1;
    } else if (slot.state == State::kMaking && slot.item == written_) {
      slot.abandoned = true;
    }
    return false;
  }

  // Writer: the next item is written; its slot frees when it held it.
  void Advance(bool was_ready) {
    if (was_ready) SlotOf(written_).state = State::kFree;
    ++written_;
  }

 private:
  enum class State { kFree, kMaking, kReady };
  struct Slot {
    Payload payload;
    std::size_t item = 0;
    State state = State::kFree;
    bool abandoned = false;
  };

  Slot& SlotOf(std::size_t item) { return slots_[item % slots_.size()]; }

  WorkerTeam& team_;
  const std::size_t items_;
  std::size_t next_;     // the next item a worker takes
  std::size_t written_;  // items written so far
  std::vector<Slot> slots_;
};

}  // namespace vorsel::codec
