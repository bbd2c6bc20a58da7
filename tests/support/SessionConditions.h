#pragma once
// A session's conditions as the session tests use them: D65 in force, sRGB.
#include "collection/CollectionModel.h"
#include "collection/CollectionSession.h"
#include "support/Tables.h"

inline void UseD65AndSRGB(CollectionSession& session)
{
    FillTables();
    CollectionConditions c = session.Conditions();
    c.illuminantindex = 4;
    CollectionModel::PutIlluminantInForce(c);
    CollectionModel::SetRGBSpace(c, "sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    session.Model().Conditions = c;
}
