// The transfer dialog's progress bar follows the replies a few times a second, not for
// every reply (drawing it costs far more than the exchange), and shows where the transfer
// ended once it has.
#include <QProgressBar>

#include "DrawingWatch.h"
#include "TransferFixture.h"

namespace {

struct DirectionCase {
  const char* name;
  bool send;
};
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class ProgressDrawing : public TransferTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ProgressDrawing, TheBarIsDrawnAFewTimesASecondAndShowsTheEnd) {
  const DirectionCase& c = GetParam();
  TLYPanel& p = NewPanel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  for (int address = 1; address <= 20; ++address) PlaceDevice(*p.Loops.Item(2), address, BaseTypes::OPT, 1, 1, 0);
  MessageScript::Current().Expect(c.send ? kOverwritePanel : kOverwritePC, mrYes);
  DrawingWatch watch(transfer->ProgressBar);
  // Close is pressed once the bar has been drawn at its end.
  robot.closeWhenDone = false;
  bool endDrawn = false;
  QTimer close;
  QObject::connect(&close, &QTimer::timeout, [&] {
    if (!transfer->butClose->isVisible() || watch.LastDrawnValue() != transfer->ProgressBar->maximum()) return;
    endDrawn = true;
    transfer->butClose->click();
  });
  close.start(2);

  if (c.send)
    Upload();
  else
    Download();

  EXPECT_TRUE(endDrawn) << "the bar was last drawn at " << watch.LastDrawnValue() << " of "
                        << transfer->ProgressBar->maximum();
  EXPECT_EQ(transfer->lblProgress->text(), c.send ? "Upload Complete" : "Download Complete");
  EXPECT_EQ(transfer->ProgressBar->value(), transfer->ProgressBar->maximum());
  EXPECT_GT(transfer->ProgressBar->maximum(), 300) << "a transfer of hundreds of replies";
  // Drawn when the dialog and the panel's information are shown, then once a period
  // while the replies come, and at the end.
  EXPECT_LE(watch.Paints(), watch.Most(5));
}

INSTANTIATE_TEST_SUITE_P(Directions, ProgressDrawing,
                         ::testing::Values(DirectionCase{"Send", true}, DirectionCase{"Receive", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
