#include "foundation/random/CenWuSuiJiShuBuChongFuLei.h"

#include "foundation/random/RandomNumbers.h"
#include "platform/core/Streams.h"
#include "platform/os/Random.h"

#include <utility>

CENWU_IMPLEMENT_CLASS(CenWuSuiJiShuBuChongFuLei, u"CenWu_MingLingJi.CenWuSuiJiShuBuChongFuLei")

CenWuSuiJiShuBuChongFuLei::CenWuSuiJiShuBuChongFuLei() { SeedRandomNow(); }

int32_t CenWuSuiJiShuBuChongFuLei::Next(int32_t count) {
    if (count < 1) return 0;
    // A position below -1 can only come from a stream; it starts a new pass too.
    if (Deck.IsEmpty() || Position < -1 || Position + 1 > count - 1 || Position + 1 > Deck.Count() - 1) {
        Deck.Resize(count);
        for (int32_t i = 0; i < count; ++i) Deck[i] = i + 1;
        for (int32_t j = 0; j < count; ++j) {
            int32_t k = RandomUpTo(count - 1);
            if (k != j) std::swap(Deck[j], Deck[k]);
        }
        Position = -1;
    }
    ++Position;
    return Deck[Position];
}

void CenWuSuiJiShuBuChongFuLei::CopyFrom(const CenWuSuiJiShuBuChongFuLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuSuiJiShuBuChongFuLei::SameAs(const CenWuSuiJiShuBuChongFuLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuSuiJiShuBuChongFuLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuSuiJiShuBuChongFuLei::Load(InputStream& in) {
    if (!in.Good()) return;
    LoadFields(Fields(), in, *this);
    if (!in.Good()) Position = -1;  // what was read of the deck starts a new pass
    // A deck holds the numbers 1..its length, and the position one of its
    // indexes (or -1): anything else would be dealt as it stands.
    bool fits = Position >= -1 && Position < Deck.Count();
    for (int32_t n : Deck)
        if (n < 1 || n > Deck.Count()) fits = false;
    if (!fits) {
        in.SetStatus(StreamShortRead);
        Reset();
    }
}
