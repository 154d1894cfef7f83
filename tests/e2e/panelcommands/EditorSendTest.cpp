// Each editor's edit reaches the panel: edited through the cell's control, switched
// away from, sent to the simulated panel, then read back from it over a model that
// had lost the edit.
#include "EditorEdits.h"
#include "PanelCommandsFixture.h"

namespace {

class EditorEditToPanel : public PanelCommands, public ::testing::WithParamInterface<EditorEdit> {};

TEST_P(EditorEditToPanel, TheSentEditIsInThePanel) {
  const EditorEdit& e = GetParam();
  New();
  e.open(*window);
  e.edit(*window);
  window->GeneralOptions1->trigger();
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  ASSERT_TRUE(LogLines().contains("30 Upload Complete.")) << LogLines().join(" | ").toStdString();

  e.forget(*CurrentPanel);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);
  e.check(*CurrentPanel);
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorEditToPanel, ::testing::ValuesIn(EditorEdits()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
