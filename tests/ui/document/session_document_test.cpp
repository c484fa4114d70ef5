// The session document's run state and the picture's provenance, without a window.

#include "ui/document/session_document.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/picture/picture_document.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// AbandonRun only acts on a running run: while idle it does nothing, and a second call while
// abandoned tells nothing more, so the signal arrives exactly twice.
TEST(SessionDocumentTest, ARunIsLeftBehindOnlyWhileItGoesOnAndEachChangeIsToldOnce) {
    SessionDocument session(CarrierImage(4, 4), nullptr);
    std::vector<RunState> told;
    QObject::connect(&session, &SessionDocument::runStateChanged,
                     [&told](RunState state) { told.push_back(state); });
    session.AbandonRun();  // no run to leave behind
    EXPECT_EQ(session.Run(), RunState::kIdle);
    session.BeginRun();
    EXPECT_EQ(session.Run(), RunState::kRunning);
    session.AbandonRun();
    session.AbandonRun();
    EXPECT_EQ(session.Run(), RunState::kAbandoned);
    EXPECT_EQ(told, (std::vector{RunState::kRunning, RunState::kAbandoned}));
}

// Opening a non-bitmap file leaves no save target, so Save asks for a name; saving then sets the
// target, clears the changes and hands over the fourth OpenedFrom argument once.
TEST(SessionDocumentTest, TheProvenanceDecidesWhatSaveWritesOverAndWhatItOffers) {
    SessionDocument session(CarrierImage(4, 4), nullptr);
    EXPECT_EQ(session.Origin().provenance, PictureProvenance::kNotFromFile);
    EXPECT_TRUE(session.Origin().file.isEmpty());

    session.OpenedFrom(u"/p/photo.jpg"_s, false, u"bmp"_s, u"its metadata"_s);
    EXPECT_EQ(session.Origin().provenance, PictureProvenance::kOpened);
    EXPECT_EQ(session.Origin().file, u"/p/photo.jpg"_s);
    EXPECT_TRUE(session.Origin().saveTarget.isEmpty());  // Save asks for a name
    EXPECT_EQ(session.Origin().OpenedNonBitmap(), u"/p/photo.jpg"_s);

    // Pixel 0 is changed after BeforeWrite(0), so the picture holds an unsaved change for SavedTo
    // to clear.
    session.Picture().BeforeWrite(0);
    session.Picture().Carrier().SetColourAtIndex(0, ColourOf(1, 2, 3));
    ASSERT_TRUE(session.Picture().HasChanges());
    session.SavedTo(u"/p/photo.bmp"_s);
    EXPECT_EQ(session.Origin().provenance, PictureProvenance::kSaved);
    EXPECT_EQ(session.Origin().saveTarget, u"/p/photo.bmp"_s);
    EXPECT_TRUE(session.Origin().OpenedNonBitmap().isEmpty());
    EXPECT_FALSE(session.Picture().HasChanges());
    EXPECT_EQ(session.TakeSavingDrops(), u"its metadata"_s);
    EXPECT_TRUE(session.TakeSavingDrops().isEmpty());  // said once

    // With the second argument true, the opened file itself becomes the save target and counts as
    // no opened non-bitmap; ForgetSaveTarget clears the target but keeps the file.
    session.OpenedFrom(u"/p/a.bmp"_s, true, u"bmp"_s, {});
    EXPECT_EQ(session.Origin().saveTarget, u"/p/a.bmp"_s);
    EXPECT_TRUE(session.Origin().OpenedNonBitmap().isEmpty());
    session.ForgetSaveTarget();  // Save As
    EXPECT_TRUE(session.Origin().saveTarget.isEmpty());
    EXPECT_EQ(session.Origin().file, u"/p/a.bmp"_s);
}

}  // namespace
}  // namespace zarventa::test_support
