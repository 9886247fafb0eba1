// The object list's record: the opacity of the hit row's object, or of the document
// template for the row after the objects.
#include "views/lists/ObjectListRecord.h"

#include "model/CurrentDocument.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRegions.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

namespace {

class ObjectListRecord : public lv::test::DocumentTest {
};

TEST_F(ObjectListRecord, TheHitRowGivesItsObjectsOpacityOrTheTemplates)
{
    EXPECT_EQ(GetObjectListSelectionOpacity(), 0) << "no list, nothing written";
    ObjectListData record {};
    gObjectListData = &record;
    ObjectRecHandle first = make(kPanelObject);
    ObjectRecHandle second = make(kPanelObject);
    (*first)->set_opacity(40);
    (*second)->set_opacity(200);
    AssignZOrderIndexes();
    gCurDocTemplate.foldUpDescription.templateOpacity = 0x12345;
    struct Case {
        UInt32 row;
        ObjectRecHandle object;
        SInt32 opacity;
    } cases[] = { { 0, second, 200 }, { 1, first, 40 }, { 2, nullptr, 0x2345 } };  // the newest object is on top
    for (const Case& c : cases) {
        record.hitIndex = c.row;
        EXPECT_EQ(GetObjectListSelectionOpacity(), c.opacity) << c.row;
        EXPECT_EQ(record.hitObject, c.object) << c.row;
    }
    gObjectListData = nullptr;
}

}
