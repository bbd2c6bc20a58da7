// Specimens laid in a document's storage behave as any other, and the storage
// goes with the last of them, wherever that one ends up.
#include "specimen/SpecimenStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

TEST(SpecimenStorage, SpecimensOutliveTheHandleAndTheStorageGoesWithTheLast)
{
    const int before = SpecimenStorage::Alive();
    std::vector<std::shared_ptr<Specimen>> kept;
    {
        const auto storage = SpecimenStorage::Make(3);  // fewer than are made: later blocks follow
        EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
        std::vector<std::shared_ptr<Specimen>> made;
        for (int i = 0; i < 2000; ++i) {
            auto s = storage->MakeSpecimen();
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(s.get()) % alignof(Specimen), 0u);
            s->Id1 = "A name longer than a short string holds " + std::to_string(i);
            s->NumData = 36;
            s->DataOriginal[35] = i;
            s->Data1nm[400] = i;
            made.push_back(std::move(s));
        }
        EXPECT_GT(storage->Reserved(), 2000 * sizeof(Specimen));
        // Fresh specimens read as a default one does.
        const Specimen fresh;
        const auto s = storage->MakeSpecimen();
        EXPECT_EQ(s->Type, fresh.Type);
        EXPECT_EQ(s->Data1nm, fresh.Data1nm);
        EXPECT_EQ(s->Data1nm[0], 0.0);
        EXPECT_EQ(s->Data1nm[400], 0.0);
        EXPECT_EQ(s->DataOriginal.held(), 0u);
        kept = {made.front(), made[1234], made.back()};
    }
    EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
    EXPECT_EQ(kept[1]->Id1, "A name longer than a short string holds 1234");
    EXPECT_EQ(kept[1]->DataOriginal[35], 1234.0);
    // A copy is a specimen of its own, outside the storage.
    const auto copy = std::make_shared<Specimen>(*kept[2]);
    kept.pop_back();
    kept.erase(kept.begin());
    EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
    kept.clear();
    EXPECT_EQ(SpecimenStorage::Alive(), before);
    EXPECT_EQ(copy->DataOriginal[35], 1999.0);
    EXPECT_EQ(copy->Data1nm[400], 1999.0);

    // Without any specimen the handle alone frees it.
    SpecimenStorage::Make(10).reset();
    EXPECT_EQ(SpecimenStorage::Alive(), before);
}
