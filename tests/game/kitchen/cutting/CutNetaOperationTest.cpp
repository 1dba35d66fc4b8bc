/*
 * Tests the roll cutter at two levels. Strokes sent through Board::Stroke check when finger
 * movement counts as a cut, while direct calls to CutProcess check what one swipe does to rolls,
 * pieces and fillings. Rolls are placed and the board started before either is used. Cut pieces go
 * into CutList, or into SmallCutList when crumbs are set aside, and fillings are split on a later
 * frame, so tests that look at fillings step the world after cutting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/kitchen/cutting/CutNetaOperation.h"
#include "runtime/core/Engine.h"
#include "tests/game/kitchen/cutting/CuttingFixture.h"

namespace sushi {
namespace {

using cutting_test::Board;

// --- reading the swipe ---

TEST(CutNetaOperation, AStrokeAcrossTheRollCutsItOnceAndTurningBackCutsNothing) {
    struct Case {
        const char* what;
        bool turnBack;
        int cuts;
    };
    const Case cases[] = {
        {"beside, across, beside", false, 1},
        {"turning back over the roll", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        board.Roll();
        board.Start();
        int done = 0;
        // Counted separately from NumberOfCutting so that a callback that fires twice, or fires
        // for a refused stroke, is noticed.
        board.cut->SetOnCuttingDoneCallback([&] { ++done; });
        const auto [below, above] = board.Across(0.3f);
        // The path enters the roll, moves on to z = 0.1, goes back to z = -0.2 and leaves on the
        // side it came from. It touches the roll but never gets across.
        if (c.turnBack)
            board.Stroke({below, board.Screen({0.3f, 0.3f, 0.1f}), board.Screen({0.3f, 0.3f, -0.2f}), below});
        else
            board.Stroke({below, above});
        EXPECT_EQ(board.cut->NumberOfCutting(), c.cuts);
        EXPECT_EQ(done, c.cuts);
        // One roll gives two pieces for its one cut, and an uncut roll is not listed at all, so
        // the refused stroke leaves 0.
        EXPECT_EQ(board.cut->GetCutObjectCount(), 2 * c.cuts);
        EXPECT_FALSE(board.cut->IsSwiping());
    }
}

TEST(CutNetaOperation, ATurnedBackStrokeMayStartAgainOnceItLeftTheRoll) {
    Board board;
    board.Roll();
    board.Start();
    const auto [below, above] = board.Across(0.3f);
    // Reverse over the roll, leave it, then cross it cleanly with the same finger.
    board.Stroke({below, board.Screen({0.3f, 0.3f, 0.1f}), board.Screen({0.3f, 0.3f, -0.2f}), below, above});
    // Exactly one: the reversed part must not count, and it must not spoil the crossing that
    // follows. Passing through the point below, off the roll, is what lets the stroke begin
    // afresh.
    EXPECT_EQ(board.cut->NumberOfCutting(), 1);
}

TEST(CutNetaOperation, AReleaseOnTheRollCutsOnlyALongStroke) {
    struct Case {
        const char* what;
        float halfLength;  // world x either side of the centre, along the roll
        int cuts;
    };
    const Case cases[] = {
        {"about 40 % of the screen", 1.5f, 0},
        {"nearly the whole screen", 3.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        // Has to be 0 here, as a stroke along the roll is flat and the usual minimum angle would
        // refuse it whatever its length.
        board.cut->minCutDegree = 0;  // a stroke along the roll cuts it lengthwise
        // Ten units long, so it reaches 5 to either side. Even the longer stroke ends at 3.5,
        // still on the roll, which leaves the length as the deciding factor.
        board.Roll({10, 0.6f, 0.6f});
        board.Start();
        const rt::Vec2 from = board.Screen({-c.halfLength, 0.3f, 0}), to = board.Screen({c.halfLength, 0.3f, 0});
        board.Stroke({from, to}, 30);
        EXPECT_EQ(board.cut->NumberOfCutting(), c.cuts);
    }
}

TEST(CutNetaOperation, ATapBesideTheRollAndAStrokeThatNeverReachesItCutNothing) {
    Board board;
    board.Roll();
    board.Start();
    const rt::Vec2 beside = board.Screen({0, 0, -1.5f});
    // A single point is a tap: down and up with no movement. The second stroke keeps z at -1.5 and
    // so runs parallel to the roll without meeting it.
    board.Stroke({beside});
    board.Stroke({beside, board.Screen({1.8f, 0, -1.5f})});
    EXPECT_EQ(board.cut->NumberOfCutting(), 0);
    EXPECT_EQ(board.cut->GetCutObjectCount(), 0);
}

TEST(CutNetaOperation, SwitchedOffItReadsNoTouches) {
    Board board;
    board.Roll();
    board.Start();
    board.cut->set_enabled(false);
    const auto [below, above] = board.Across(0.3f);
    board.Stroke({below, above});
    EXPECT_EQ(board.cut->NumberOfCutting(), 0);
    board.cut->set_enabled(true);
    board.Stroke({below, above});
    // One and not two: the stroke made while the component was off must not be remembered and
    // carried out once it is on again.
    EXPECT_EQ(board.cut->NumberOfCutting(), 1);
}

// --- the cut ---

TEST(CutNetaOperation, SamplesTheSwipeEvenlyAndOneRayTheMiddle) {
    struct Case {
        int index, count;
        float t;
    };
    // The samples run from 0 to 1 as index / (count - 1), for example 1 / 4 = 0.25 for the second
    // of five. A single ray would make that 0 / 0, so it is given 0.5, the middle, and the finite
    // check guards this case.
    const Case cases[] = {{0, 5, 0}, {1, 5, 0.25f}, {2, 5, 0.5f}, {3, 5, 0.75f}, {4, 5, 1}, {0, 2, 0}, {1, 2, 1}, {0, 1, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        const float t = CutNetaOperation::SampleAt(c.index, c.count);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_FLOAT_EQ(t, c.t);
    }
}

TEST(CutNetaOperation, OneRayCutsThroughTheMiddleOfTheSwipe) {
    Board board;
    board.cut->raycastCount = 0;  // becomes one ray
    board.Roll();
    board.Start();
    // The count is corrected when the component starts, so a 0 set after Start would not be
    // covered by this.
    EXPECT_EQ(board.cut->raycastCount, 1);
    // Both ends are off the roll: only the middle reaches it.
    const auto [below, above] = board.Across(0.3f, 1.5f);
    // With one ray the sample is at 0.5, halfway between the two ends. A ray at either end would
    // miss the roll and the call would return false.
    EXPECT_TRUE(board.cut->CutProcess(below, above));
    EXPECT_EQ(board.cut->GetCutObjectCount(), 2);
}

TEST(CutNetaOperation, EveryObjectIsCutOncePerSwipeAndOncePieceStopsAtTheFirst) {
    struct Case {
        const char* what;
        bool oncePiece;
        int pieces;
    };
    const Case cases[] = {
        {"both rolls, each once", false, 4},
        {"only the first roll", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        board.cut->oncePieceWhenOneCut = c.oncePiece;
        auto* nearRoll = board.Roll({2, 0.6f, 0.6f}, {0, 0, -0.5f});
        board.Roll({2, 0.6f, 0.6f}, {0, 0, 0.5f});
        // The pieces are new objects under the same swipe. The cutter must therefore know what it
        // has already cut or made during this call, or later rays would cut the pieces again.
        board.Start();
        // Five rays, several on each roll, and the pieces of the first are in the way of the next rays.
        const rt::Vec2 from = board.Screen({0.3f, 0, -1.2f}), to = board.Screen({0.3f, 0, 1.2f});
        EXPECT_TRUE(board.cut->CutProcess(from, to));
        // Two rolls cut once give 4 pieces. When it stops at the first roll the list holds 2,
        // since the untouched roll is not a piece.
        EXPECT_EQ(board.cut->GetCutObjectCount(), c.pieces);
        EXPECT_TRUE(nearRoll->IsDestroyed());
        // Cutting a roll from -1 to 1 at x = 0.3 leaves centres near -0.35 and 0.65, both well
        // away from the cut. A second cut close to the first would leave a sliver centred near
        // 0.3, which this rejects.
        for (rt::GameObject* piece : Board::Alive(board.cut->CutList())) EXPECT_GE(std::abs(Board::Centre(piece).x - 0.3f), 0.1f);
    }
}

TEST(CutNetaOperation, RefusesFlatAndDegenerateCuts) {
    struct Case {
        const char* what;
        float minDegree;
        bool alongTheRoll;
        bool zeroSwipe;
        bool cut;
    };
    // The angle limit and the zero-length check are separate rules. A minimum of 0 lets a flat
    // swipe through, but a swipe with no length gives no direction for a plane and is refused at
    // any limit.
    const Case cases[] = {
        {"across, steep enough", 30, false, false, true},
        {"along the roll, too flat", 30, true, false, false},
        {"along the roll, any angle allowed", 0, true, false, true},
        {"no swipe at all, any angle allowed", 0, false, true, false},
        {"no swipe at all", 30, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        board.cut->minCutDegree = c.minDegree;
        auto* roll = board.Roll();
        board.Start();
        rt::Vec2 from, to;
        if (c.alongTheRoll) {
            from = board.Screen({-0.5f, 0.3f, 0});
            to = board.Screen({0.5f, 0.3f, 0});
        } else {
            std::tie(from, to) = board.Across(0.3f);
        }
        // Replaces both ends chosen above with one point on the roll, so the refusal cannot be put
        // down to the rays missing it.
        if (c.zeroSwipe) from = to = board.Screen({0.3f, 0.3f, 0});
        EXPECT_EQ(board.cut->CutProcess(from, to), c.cut);
        // The original goes exactly when the call reports a cut. A refused cut must leave it
        // whole.
        EXPECT_EQ(roll->IsDestroyed(), c.cut);
    }
}

TEST(CutNetaOperation, TheCutPlaneIsVerticalAndHoldsTheSwipe) {
    rt::SplitPlane plane;
    // Arguments are the swipe, the view ray, a point on the plane and the result. The cross
    // product of (0, 1, 1) and (0, -1, 1) is (2, 0, 0), so the normal lies along x. Its sign is
    // left open, hence the absolute value.
    ASSERT_TRUE(CutNetaOperation::MakeCutPlane({0, 1, 1}, glm::normalize(rt::Vec3(0, -1, 1)), {0.3f, 0.2f, 0}, plane));
    EXPECT_NEAR(plane.normal.y, 0, 1e-6f);
    EXPECT_NEAR(std::abs(plane.normal.x), 1, 1e-6f);
    EXPECT_EQ(plane.point, rt::Vec3(0.3f, 0.2f, 0));
    EXPECT_FALSE(CutNetaOperation::MakeCutPlane({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, plane)) << "no swipe";
    // The swipe is a multiple of the ray, so their cross product is zero and they span no plane.
    EXPECT_FALSE(CutNetaOperation::MakeCutPlane({0, -2, 2}, glm::normalize(rt::Vec3(0, -1, 1)), {0, 0, 0}, plane))
        << "a swipe along the view ray";
    // The cross product of (1, 0, 0) and (0, 0, 1) is (0, -1, 0). That normal points straight down
    // with no sideways part, so no vertical plane can be made from it.
    EXPECT_FALSE(CutNetaOperation::MakeCutPlane({1, 0, 0}, {0, 0, 1}, {0, 0, 0}, plane)) << "a horizontal plane";
}

// --- pieces and fillings ---

TEST(CutNetaOperation, AThinEndIsACrumbOnlyWhenSmallPiecesAreIgnored) {
    struct Case {
        const char* what;
        bool ignoreSmall;
        int cutList, smallList;
    };
    const Case cases[] = {
        {"crumbs set aside", true, 1, 1},
        {"every piece counts", false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        board.cut->ignoreSmallSzie = c.ignoreSmall;
        board.Roll();
        board.Start();
        // A cut at x = 0.96 leaves a very thin right end, whose centre the search below expects
        // beyond 0.9.
        const auto [below, above] = board.OnTop(0.96f);
        ASSERT_TRUE(board.cut->CutProcess(below, above));
        EXPECT_EQ(board.cut->GetCutObjectCount(), c.cutList);
        EXPECT_EQ(board.cut->SmallCutList().size(), static_cast<size_t>(c.smallList));
        // The same thin piece is looked for in whichever list should hold it, so a piece that is
        // dropped or put in the wrong list fails in both cases.
        const auto& thinList = c.ignoreSmall ? board.cut->SmallCutList() : board.cut->CutList();
        EXPECT_TRUE(std::any_of(thinList.begin(), thinList.end(),
                                [](const auto& piece) { return Board::Centre(piece.get()).x > 0.9f; }))
            << "the thin end";
    }
}

TEST(CutNetaOperation, ACutPieceIsReplacedInTheListsByItsOwnPieces) {
    Board board;
    board.Roll();
    board.Start();
    auto [below, above] = board.OnTop(0.3f);
    ASSERT_TRUE(board.cut->CutProcess(below, above));
    board.world.Step(1);
    // x = -0.4 lies on the left piece of the first cut, so this swipe cuts a piece and not the
    // original roll.
    std::tie(below, above) = board.OnTop(-0.4f);
    ASSERT_TRUE(board.cut->CutProcess(below, above));
    // Two pieces, less the one cut now, plus its two halves: 2 - 1 + 2 = 3. Leaving the cut piece
    // in the list would give 4.
    EXPECT_EQ(board.cut->GetCutObjectCount(), 3);
    EXPECT_EQ(Board::Alive(board.cut->CutList()).size(), 3u) << "no destroyed piece stays listed";
}

// Each half keeps the fillings on its side; one the cut went through is split, and each half
// keeps its own fragment, stretched over the seam.
TEST(CutNetaOperation, EachHalfKeepsTheFillingsOnItsSide) {
    for (bool colliders : {true, false}) {
        SCOPED_TRACE(colliders ? "fillings with colliders" : "fillings without colliders");
        Board board;
        auto* roll = board.Roll();
        Board::Filling(roll, {0.3f, 0.2f, 0.2f}, {-0.6f, 0, 0}, colliders)->set_name("Left");
        Board::Filling(roll, {0.3f, 0.2f, 0.2f}, {0.6f, 0, 0}, colliders)->set_name("Right");
        auto* crossing = Board::Filling(roll, {0.4f, 0.2f, 0.2f}, {0.3f, 0, 0}, colliders);
        crossing->set_name("Crossing");
        // The filling is 0.4 * 1.5 = 0.6 wide and reaches from 0 to 0.6, across the cut at 0.25. A
        // scale other than 1 also shows whether the stretch is multiplied into the filling's own
        // scale or overwrites it.
        crossing->transform()->set_localScale({1.5f, 1, 1});
        board.Start();
        const auto [below, above] = board.OnTop(0.25f);
        ASSERT_TRUE(board.cut->CutProcess(below, above));
        board.world.Step(2);  // the fillings of the new pieces split on their first frame
        const auto pieces = Board::Alive(board.cut->CutList());
        ASSERT_EQ(pieces.size(), 2u);
        for (rt::GameObject* piece : pieces) {
            const bool right = Board::Centre(piece).x > 0.25f;
            SCOPED_TRACE(right ? "right half" : "left half");
            const auto fillings = Board::FillingsOf(piece);
            // One filling that lay wholly on this side plus one fragment of the crossing one. A
            // third would mean that a filling was copied to both halves.
            ASSERT_EQ(fillings.size(), 2u);
            int crossingFragments = 0;
            for (rt::GameObject* f : fillings) {
                const float x = Board::Centre(f).x;
                EXPECT_EQ(x > 0.25f, right) << f->name() << " at " << x;
                if (f->name() == "Crossing") {
                    ++crossingFragments;
                    EXPECT_GT(f->transform()->localScale().x, 1.5f) << "stretched over its own scale";
                    // 1.8 / 1.5 = 1.2, so the stretch must stay under a fifth of the fragment's
                    // own scale.
                    EXPECT_LT(f->transform()->localScale().x, 1.8f);
                } else {
                    EXPECT_EQ(f->name(), right ? "Right" : "Left");
                    // A filling the cut did not touch must keep its scale exactly, as the stretch
                    // is meant for fragments.
                    EXPECT_EQ(f->transform()->localScale().x, 1.0f);
                }
            }
            EXPECT_EQ(crossingFragments, 1);
        }
    }
}

TEST(CutNetaOperation, AnObliqueCutSplitsTheFillingItCrosses) {
    Board board;
    board.cut->minCutDegree = 60;
    // The roll turned so that its axis runs diagonally: every box's corners straddle a cut across it.
    auto* roll = board.Roll();
    roll->transform()->set_eulerAngles({0, 45, 0});
    Board::Filling(roll, {1.0f, 0.2f, 0.2f}, {0, 0, 0});
    board.Start();
    // Copied as plain vectors before the cut, because the roll is destroyed by it and its
    // transform can no longer be asked.
    const rt::Vec3 right = roll->transform()->right(), across = roll->transform()->forward();
    const rt::Vec2 from = board.Screen(-across), to = board.Screen(across);
    ASSERT_TRUE(board.cut->CutProcess(from, to));
    board.world.Step(2);
    const auto pieces = Board::Alive(board.cut->CutList());
    ASSERT_EQ(pieces.size(), 2u);
    float sides[2];
    for (int i = 0; i < 2; ++i) {
        const auto fillings = Board::FillingsOf(pieces[static_cast<size_t>(i)]);
        ASSERT_EQ(fillings.size(), 1u);
        // Projects the centre onto the roll's turned axis. The cut passes through the origin
        // across that axis, so the sign tells the side, which plain x would not do as directly for
        // a roll turned by 45 degrees.
        const float piece = glm::dot(Board::Centre(pieces[static_cast<size_t>(i)]), right);
        const float filling = glm::dot(Board::Centre(fillings[0]), right);
        EXPECT_LT(std::abs(filling), 0.5f) << "a fragment, not the whole filling";
        // Positive when the piece and its fragment are on the same side, whether both are negative
        // or both positive, so the order of the pieces in the list does not matter.
        sides[i] = piece * filling;
    }
    EXPECT_GT(sides[0], 0) << "each fragment on its piece's side";
    EXPECT_GT(sides[1], 0);
}

TEST(CutNetaOperation, AWaitingFillingSplitFollowsItsPieceWhenItMoves) {
    Board board;
    auto* roll = board.Roll();
    Board::Filling(roll, {0.4f, 0.2f, 0.2f}, {0.3f, 0, 0});
    board.Start();
    const auto [below, above] = board.OnTop(0.25f);
    ASSERT_TRUE(board.cut->CutProcess(below, above));
    // Taken without stepping the world: the halves already exist while their fillings still wait
    // to be split, and the moves below must fall into that gap.
    const auto pieces = Board::Alive(board.cut->CutList());
    ASSERT_EQ(pieces.size(), 2u);
    // Both halves slide away before their fillings are ready.
    pieces[0]->transform()->set_position({3, 0, 1});
    pieces[1]->transform()->set_position({-3, 0, -1});
    board.world.Step(2);
    for (rt::GameObject* piece : pieces) {
        const auto fillings = Board::FillingsOf(piece);
        ASSERT_EQ(fillings.size(), 1u);
        // Measured in the piece's own space, where the cut is still at x = 0.25 wherever the piece
        // has gone. A split plane held in world space would miss both halves after the move.
        const float local = piece->transform()->InverseTransformPoint(Board::Centre(fillings[0])).x;
        const bool pieceRight = piece->transform()->InverseTransformPoint(Board::Centre(piece)).x > 0.25f;
        EXPECT_EQ(local > 0.25f, pieceRight) << "the fragment on the piece's own side";
        // The filling reaches from 0.1 to 0.5, so its fragments are centred near 0.175 and 0.375,
        // within 0.25 of the cut.
        EXPECT_LT(std::abs(local - 0.25f), 0.25f) << "a fragment, not the whole filling";
    }
}

TEST(CutNetaOperation, TheHalvesArePushedApartEachOnItsOwnSide) {
    Board board;
    board.Roll({2, 0.6f, 0.6f}, {0, 0, 0}, true);
    board.Start();
    const auto [below, above] = board.OnTop(0.1f);
    ASSERT_TRUE(board.cut->CutProcess(below, above));
    const auto pieces = Board::Alive(board.cut->CutList());
    ASSERT_EQ(pieces.size(), 2u);
    // Recorded before the first physics step, as the push shows only as movement from here on.
    float before[2] = {Board::Centre(pieces[0]).x, Board::Centre(pieces[1]).x};
    board.world.Step(5);
    for (int i = 0; i < 2; ++i) {
        auto* body = pieces[static_cast<size_t>(i)]->GetComponent<rt::Rigidbody>();
        // A kinematic body ignores forces, so the halves must be non-kinematic for the push to
        // move them.
        EXPECT_FALSE(body->isKinematic());
        const float moved = Board::Centre(pieces[static_cast<size_t>(i)]).x - before[i];
        // The cut is at x = 0.1. The left half has a negative offset and must move by a negative
        // amount, the right half has both positive, so the product is above zero for each.
        EXPECT_GT(moved * (before[i] - 0.1f), 0) << "away from the cut";
    }
}

TEST(CutNetaOperation, AFillingHitDirectlyFallsAwayOnlyOutsideItsBase) {
    Board board;
    auto* roll = board.Roll();
    // A filling that sticks out in front of the roll, towards the camera.
    auto* filling = Board::Filling(roll, {0.2f, 0.2f, 1.2f}, {0.3f, 0, -0.4f});
    board.Start();
    // Across the part outside the roll, so that the rays meet the filling only.
    const rt::Vec2 from = board.Screen({0.22f, 0.1f, -0.45f}), to = board.Screen({0.38f, 0.1f, -0.45f});
    // The swipe runs sideways and would count as too flat under a minimum angle.
    board.cut->minCutDegree = 0;
    EXPECT_FALSE(board.cut->CutProcess(from, to)) << "only a filling was split: no cut counted";
    EXPECT_TRUE(filling->IsDestroyed());
    EXPECT_FALSE(roll->IsDestroyed());
    int fallen = 0, kept = 0;
    for (rt::GameObject* go : rt::Object::FindAllOfType<rt::GameObject>()) {
        if (go->name() != "Filling") continue;
        // The parent decides what to expect: a fragment still attached to the roll must have no
        // body of its own, while a detached one needs a Rigidbody to fall.
        if (go->transform()->parent() == roll->transform()) {
            ++kept;
            EXPECT_EQ(go->GetComponent<rt::Rigidbody>(), nullptr);
        } else {
            ++fallen;
            EXPECT_NE(go->GetComponent<rt::Rigidbody>(), nullptr);
        }
    }
    // Both fragments must be found, and the filling they came from must no longer be among the
    // objects, or the total would be 3.
    EXPECT_EQ(fallen + kept, 2);
    EXPECT_EQ(board.cut->GetCutObjectCount(), 0);
}

TEST(CutNetaOperation, CompleteDestroysThePiecesTheComponentAndTheTrail) {
    Board board;
    auto* canvas = rt::GameObject::Create("Canvas");
    auto* effect = canvas->AddComponent<CutNetaEffect>();
    board.cut->cutNetaEffect = effect;
    board.cut->ignoreSmallSzie = true;
    board.Roll();
    board.Start();
    EXPECT_TRUE(effect->enabled()) << "on while cutting runs";
    // Cuts off a thin end so that one piece is in CutList and one in SmallCutList. Complete has to
    // clear both lists.
    auto [below, above] = board.OnTop(0.96f);
    ASSERT_TRUE(board.cut->CutProcess(below, above));
    // A copy of the list, since the component that owns the original is destroyed below. Its Refs
    // do not keep the pieces alive and turn false once they are gone.
    std::vector<rt::Ref<rt::GameObject>> pieces = board.cut->CutList();
    for (const auto& crumb : board.cut->SmallCutList()) pieces.push_back(crumb);
    ASSERT_EQ(pieces.size(), 2u);
    // Watches the component through a Ref, because the raw board.cut pointer must not be used
    // after Complete and the following step.
    const rt::Ref<CutNetaOperation> cut(board.cut);
    const rt::Ref<CutNetaEffect> trail(effect);
    board.cut->Complete();
    // Destruction is finished within the frame, so the Refs are checked after one step and not
    // straight after Complete.
    board.world.Step(1);
    for (const auto& piece : pieces) EXPECT_FALSE(piece) << "destroyed";
    EXPECT_FALSE(cut);
    EXPECT_FALSE(trail);
    EXPECT_FALSE(canvas->IsDestroyed()) << "only the trail component goes";
}

}  // namespace
}  // namespace sushi
