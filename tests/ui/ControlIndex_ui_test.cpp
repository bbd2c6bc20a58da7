// A form's controls gathered by name in one walk answer what a search of the
// form for each name answers: the same widget where names repeat at several
// depths, the same refusal where a control is missing or of another kind.
#include "ui/FormControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

QWidget* Named(QObject* parent, QWidget* w, const char* name)
{
    w->setParent(static_cast<QWidget*>(parent));
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

TEST(ControlIndex, FindsWhatTheSearchForEachNameFinds)
{
    // "Same" is made first inside a group and later directly in the form: the
    // search takes the form's own child. "Deep" sits at two depths of two
    // groups; a plain object named "Plain" comes before the widget of that name.
    auto form = std::make_unique<QWidget>();
    QWidget* group1 = Named(form.get(), new QWidget, "Group1");
    QWidget* inner = Named(group1, new QWidget, "Inner");
    Named(group1, new QLabel, "Same");
    Named(inner, new QLabel, "Deep");
    QWidget* group2 = Named(form.get(), new QWidget, "Group2");
    Named(group2, new QLineEdit, "Deep");
    Named(form.get(), new QLineEdit, "Same");
    auto* plain = new QObject(group2);
    plain->setObjectName(QStringLiteral("Plain"));
    Named(group2, new QLabel, "Plain");
    Named(form.get(), new QLabel, "Last");

    const FormControls::ControlIndex index(form.get());
    for (const char* name : {"Group1", "Inner", "Same", "Deep", "Group2", "Plain", "Last"}) {
        QWidget* searched = FormControls::FindControl<QWidget>(form.get(), name);
        EXPECT_EQ(index.Find<QWidget>(name), searched) << name;
    }
    EXPECT_NE(index.Find<QLineEdit>("Same"), nullptr);
    EXPECT_EQ(index.Find<QLabel>("Plain")->parent(), group2);

    struct Refused {
        const char* name;
        const char* message;
    } refused[] = {{"Missing", "The control Missing does not exist."},
                   {"Inner", "The control Inner is of another kind."},
                   {"Same", "The control Same is of another kind."}};
    for (const Refused& r : refused) {
        try {
            index.Find<QLabel>(r.name);
            ADD_FAILURE() << r.name;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
        EXPECT_THROW(FormControls::FindControl<QLabel>(form.get(), r.name), std::logic_error) << r.name;
    }
}

} // namespace
