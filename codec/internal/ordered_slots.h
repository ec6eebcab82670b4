// The ring of slots through which a WorkerTeam's workers hand the items of
// one pass (pieces to encode, chunks to decode) to the writer, in order.
//
// A worker takes the next item whose slot is free, at most `in_flight`
// ahead of the one being written. The writer never waits for a worker (a
// busy machine may not run one for a while): while the next item is not
// ready it may take one ahead as a worker does (TakeNow()); an item that
// is not ready it makes itself, and a worker still on it is abandoned;
// that slot frees when its worker is done.
//
// An item the writer has taken in order may go back to the workers to be
// placed in the sink (byte_sink.h): a worker's Take() prefers placing over
// making a new item, and the slot frees once its bytes are placed. Where no
// worker has taken a placement, the writer places it itself
// (ClaimPlacement()). Take() and Finish() take the team's lock themselves;
// the writer's other members run under it.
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
  // What Take() gives a worker: an item to make, or one to place.
  struct Task {
    std::size_t item;
    bool place;
  };

  // Items `first` .. `items` − 1 go through the ring; those before are the
  // writer's own.
  OrderedSlots(WorkerTeam& team, std::size_t items, std::size_t in_flight, std::size_t first = 0)
      : team_(team), items_(items), next_(first), written_(first), slots_(in_flight) {}

  // Worker: waits for an item to place, or for the next item with a free
  // slot, and claims it; nothing once the team stops. A worker waits while
  // every item is taken, as the writer may still hand one back to place.
  std::optional<Task> Take() {
    std::unique_lock<std::mutex> hold(team_.lock());
    team_.workers().wait(hold, [&] { return team_.stopping() || to_place_ != 0 || NextIsFree(); });
    if (team_.stopping()) return std::nullopt;
    if (to_place_ != 0) return Task{ClaimPlacementLocked(), true};
    return Task{*TakeNow(), false};
  }

  // The payload of `item`'s slot: a worker's between Take() and Finish(),
  // the writer's once ClaimNext() said it is ready and until it hands it
  // back to place.
  Payload& operator[](std::size_t item) { return SlotOf(item).payload; }

  // Worker, or the writer for an item it took: `item` is made (the writer
  // is woken when it is the one it waits for), or placed (its slot frees
  // for a worker). Returns false for an item the writer abandoned, which is
  // the writer's own.
  bool Finish(std::size_t item) {
    bool wanted = false;
    bool placed;
    bool freed;
    {
      const std::lock_guard<std::mutex> hold(team_.lock());
      Slot& slot = SlotOf(item);
      placed = slot.state == State::kPlacing;
      freed = placed || slot.abandoned;
      if (freed) {
        slot.state = State::kFree;
        slot.abandoned = false;
      } else {
        slot.state = State::kReady;
        wanted = item == written_;
      }
    }
    if (wanted) team_.WakeWriter();
    if (freed) team_.WakeOneWorker();
    return !freed || placed;
  }

  // Writer: the item to write next.
  std::size_t written() const { return written_; }

  // Writer: claims the next item with a free slot as a worker would, without
  // waiting; it makes the item and calls Finish(). Nothing when every item
  // within the ring is taken.
  std::optional<std::size_t> TakeNow() {
    if (!NextIsFree()) return std::nullopt;
    const std::size_t item = next_++;
    SlotOf(item).item = item;
    SlotOf(item).state = State::kMaking;
    return item;
  }

  // Writer: whether the next item is ready in its slot, with no change.
  bool NextReady() const {
    const Slot& slot = slots_[written_ % slots_.size()];
    return slot.state == State::kReady && slot.item == written_;
  }

  // Writer: whether the next item is ready in its slot. When it is not, it
  // is the writer's to make: no worker takes it, and one on it is abandoned.
  bool ClaimNext() {
    if (NextReady()) return true;
    Slot& slot = SlotOf(written_);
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

  // Writer: the next item, ready in its slot, is written but for the bytes
  // its payload says to place; a worker (or ClaimPlacement()) places them.
  void AdvanceToPlace() {
    SlotOf(written_).state = State::kToPlace;
    ++to_place_;
    ++written_;
  }

  // Writer: an item handed back to place that no worker has taken, the
  // earliest; the writer places it and calls Finish().
  std::optional<std::size_t> ClaimPlacement() {
    if (to_place_ == 0) return std::nullopt;
    return ClaimPlacementLocked();
  }

  // Writer, holding the team's lock through `hold`: the step that begins
  // each item of the writer's loop, the same for both passes. While the
  // next item is not ready, the writer does a worker's work rather than
  // wait: it places an item handed back that no worker has taken
  // (`place(item)`, which frees a slot), or makes one ahead (`make(item)`,
  // which calls Finish()), without the lock, and returns nothing: the loop
  // asks again. Else ClaimNext(): true when the next item is ready in its
  // slot, false when it is the writer's to make.
  template <typename PlaceItem, typename MakeItem>
  std::optional<bool> ClaimNextOrHelp(std::unique_lock<std::mutex>& hold, PlaceItem&& place,
                                      MakeItem&& make) {
    if (!NextReady()) {
      if (const std::optional<std::size_t> waiting = ClaimPlacement()) {
        hold.unlock();
        place(*waiting);
        hold.lock();
        return std::nullopt;
      }
      if (const std::optional<std::size_t> ahead = TakeNow()) {
        hold.unlock();
        make(*ahead);
        hold.lock();
        return std::nullopt;
      }
    }
    return ClaimNext();
  }

  // Writer, holding the team's lock through `hold`: the step that ends each
  // item. The next item is written (Advance()), or written but for the
  // bytes it hands back to place (AdvanceToPlace()); a worker is woken for
  // the slot or the placement.
  void Written(std::unique_lock<std::mutex>& hold, bool was_ready, bool to_place) {
    if (to_place) {
      AdvanceToPlace();
    } else {
      Advance(was_ready);
    }
    hold.unlock();
    team_.WakeOneWorker();
    hold.lock();
  }

 private:
  enum class State { kFree, kMaking, kReady, kToPlace, kPlacing };
  struct Slot {
    Payload payload;
    std::size_t item = 0;
    State state = State::kFree;
    bool abandoned = false;
  };

  Slot& SlotOf(std::size_t item) { return slots_[item % slots_.size()]; }

  bool NextIsFree() const {
    return next_ < items_ && next_ < written_ + slots_.size() &&
           slots_[next_ % slots_.size()].state == State::kFree;
  }

  std::size_t ClaimPlacementLocked() {
    Slot* earliest = nullptr;
    for (Slot& slot : slots_)
      if (slot.state == State::kToPlace && (!earliest || slot.item < earliest->item))
        earliest = &slot;
    earliest->state = State::kPlacing;
    --to_place_;
    return earliest->item;
  }

  WorkerTeam& team_;
  const std::size_t items_;
  std::size_t next_;     // the next item a worker takes
  std::size_t written_;  // items written so far
  std::size_t to_place_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace vorsel::codec
