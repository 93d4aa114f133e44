#include <gtest/gtest.h>

#include "FakeControl.h"
#include "ProjectFixture.h"
#include "project/TkdPropList.h"

namespace {

struct Bound : sw::test::ProjectFixture {
    FakeControl source{"eSource", FakeControl::Kind::Edit};
    FakeControl subdir{"cSubdir", FakeControl::Kind::Check};
    FakeControl target{"eTarget", FakeControl::Kind::Edit};
    TkdProject& Bind() {
        TkdProject& p = Make();
        p.BindControl(source);
        p.BindControl(subdir);
        p.BindControl(target);
        return p;
    }
    ~Bound() { project.reset(); }  // unbinds before the controls go
};

}  // namespace

TEST(Binding, ApplyFillsControlsAndCollectRewritesLinesInPlace) {
    Bound b;
    TkdProject& p = b.Bind();
    p.SetOptionsText("SOURCE=/x/*.ppt?\nThreadsCount=2\nSubdir=True\nTarget=/out/");
    p.ApplyToControls();
    EXPECT_EQ(b.source.text, "/x/*.ppt?");
    EXPECT_TRUE(b.subdir.checked);
    EXPECT_EQ(b.target.text, "/out/");

    b.target.text = "";  // an emptied box removes its key
    p.CollectFromControls();
    using Lines = std::vector<std::string>;
    EXPECT_EQ(p.OptionLines(), (Lines{"Source=/x/*.ppt?", "ThreadsCount=2", "Subdir=True"}));
}

// The box shows what a run would do with the value: whatever the yes/no
// reader takes; anything else is refused and the box keeps its state.
TEST(Binding, CheckBoxTakesWhatTheYesNoReaderTakes) {
    Bound b;
    TkdProject& p = b.Bind();
    for (const char* yes : {"1", "True", "yes", "On"}) {
        b.subdir.checked = false;
        p.SetOptionsText(std::string("Subdir=") + yes);
        p.ApplyToControls();
        EXPECT_TRUE(b.subdir.checked) << yes;
    }
    p.SetOptionsText("Subdir=maybe");
    p.ApplyToControls();
    EXPECT_TRUE(b.subdir.checked);  // refused: the box keeps its state
    p.CollectFromControls();
    EXPECT_EQ(p.Value("Subdir"), "True");
    p.SetOptionsText("");  // an empty value counts as "False"
    p.ApplyToControls();
    EXPECT_FALSE(b.subdir.checked);
    EXPECT_EQ(b.source.text, "");
    p.CollectFromControls();
    EXPECT_EQ(p.Value("Subdir"), "False");
}

TEST(Binding, OlderKeysAreReadOnceAndDropped) {
    Bound b;
    TkdProject& p = b.Bind();
    p.SetOptionsText("eSource.Text=/x/*.ppt?\ncSubdir.Checked=True\neTarget.Text=");
    p.ApplyToControls();
    EXPECT_EQ(b.source.text, "/x/*.ppt?");
    EXPECT_TRUE(b.subdir.checked);
    EXPECT_TRUE(p.OptionLines().empty());
    p.CollectFromControls();
    EXPECT_EQ(p.Value("Source"), "/x/*.ppt?");
    EXPECT_EQ(p.Value("Subdir"), "True");
}

TEST(Binding, AccessorIsMadeOnceAndUnbindingResetsTags) {
    Bound b;
    TkdProject& p = b.Bind();
    p.ApplyToControls();
    p.CollectFromControls();
    p.ApplyToControls();
    EXPECT_EQ(b.source.propertyQueries, 1);
    EXPECT_GT(b.source.Tag(), 0);
    p.UnbindControls();
    EXPECT_EQ(b.source.Tag(), -1);
    EXPECT_EQ(b.target.Tag(), -1);
}

// A control that is gone is never touched again: not by Apply or Collect,
// and not by the project's destructor.
TEST(Binding, AnUnboundControlIsForgotten) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    FakeControl kept{"eTarget", FakeControl::Kind::Edit};
    {
        auto gone = std::make_unique<FakeControl>("eSource", FakeControl::Kind::Edit);
        p.BindControl(*gone);
        p.BindControl(kept);
        p.ApplyToControls();
        p.UnbindControl(*gone);
        EXPECT_EQ(gone->Tag(), -1);
        p.UnbindControl(*gone);  // a second time does nothing
    }  // the control is destroyed: under AddressSanitizer any later use would show
    p.SetValue("Target", "/out/");
    p.ApplyToControls();
    EXPECT_EQ(kept.text, "/out/");
    kept.text = "/elsewhere/";
    p.CollectFromControls();
    EXPECT_EQ(p.Value("Target"), "/elsewhere/");
    EXPECT_EQ(p.Value("Source"), "");
    p.UnbindControls();
    {
        FakeControl brief{"eSource", FakeControl::Kind::Edit};
        p.BindControl(brief);
        p.UnbindControls();
    }
    f.project.reset();  // the destructor walks no control
}

TEST(Binding, PropListFindsPropertiesWithoutRegardToCase) {
    FakeControl edit{"eSource", FakeControl::Kind::Edit};
    TkdPropList props(edit);
    props.WriteProp("TEXT", "abc");
    EXPECT_EQ(edit.text, "abc");
    EXPECT_EQ(props.ReadProp("Text"), "abc");
    EXPECT_EQ(props.ReadProp("Nothing"), "");
    props.WriteProp("Nothing", "x");  // no such property: nothing happens

    FakeControl check{"cSubdir", FakeControl::Kind::Check};
    TkdPropList checkProps(check);
    checkProps.WriteProp("checked", "true");
    EXPECT_TRUE(check.checked);
    EXPECT_EQ(checkProps.ReadProp("Checked"), "True");
    checkProps.WriteProp("Checked", "yes");
    EXPECT_TRUE(check.checked);
}
