#pragma once
// One engineer's edit per editor, as a table of cases shared by the tests that carry
// an edit into the configuration file and into the simulated panel: open the editor
// through the Edit menu, edit a cell through its in-cell control, and afterwards
// check the configuration model. Header-only: for the GUI tests that link the forms.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "Evlogicframe.h"
#include "Globals.h"
#include "GridCells.h"
#include "Main.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "Zoneframe.h"
#include "classTPanel.h"

struct EditorEdit {
  const char* name;
  std::function<void(TfrmMain&)> open;
  std::function<void(TfrmMain&)> edit;
  // Puts other values where the edit went (so a read back shows where they came from).
  std::function<void(TLYPanel&)> forget;
  std::function<void(const TLYPanel&)> check;
};
inline void PrintTo(const EditorEdit& e, std::ostream* os) { *os << e.name; }

inline std::vector<EditorEdit> EditorEdits() {
  return {
      {"Outputs", [](TfrmMain& w) { w.Outputs1->trigger(); },
       [](TfrmMain& w) {
         EXPECT_TRUE(CommitGridCell(w.frmOutpEdit1->grdOutputs, 2, "Primary Event", 42));
         EXPECT_TRUE(CommitGridCell(w.frmOutpEdit1->grdOutputs, 2, "Evac", "No"));
       },
       [](TLYPanel& p) {
         p.OnboardOutputs.Item(3)->PrimaryEvent = 0;
         p.OnboardOutputs.Item(3)->Evac = true;
       },
       [](const TLYPanel& p) {
         EXPECT_EQ(p.OnboardOutputs.Item(3)->PrimaryEvent, 42);
         EXPECT_FALSE(p.OnboardOutputs.Item(3)->Evac);
       }},
      {"RingingPatterns", [](TfrmMain& w) { w.RingingPatterns1->trigger(); },
       [](TfrmMain& w) {
         TfrmPatEdit& f = *w.frmPatEdit1;
         f.lbxPatterns->setCurrentRow(1);  // pattern 2
         f.grdZonalSettings->setCurrentIndex(GridCell(f.grdZonalSettings, 0, "Start Zone"));
         EXPECT_TRUE(CommitGridCell(f.grdZonalSettings, 0, "Start Zone", 11));
         EXPECT_TRUE(CommitGridCell(f.grdZonalSettings, 0, "End Zone", 20));
         EXPECT_TRUE(CommitGridCell(f.grdZonalSettings, 0, "Mode", "ZONE DELAY"));
         EXPECT_TRUE(CommitGridCell(f.grdZonalSettings, 0, "Time Delay", 25));
         f.butApply->click();
       },
       [](TLYPanel& p) { p.RingingPatterns.Item(2)->SetRange(1, 200, 0, 0); },
       [](const TLYPanel& p) {
         const TRingingPattern& pattern = *p.RingingPatterns.Item(2);
         ASSERT_EQ(pattern.Count(), 3);
         EXPECT_EQ(*pattern.Setting(2), TZonalSetting(11, 20, 3, 30));
       }},
      {"ZoneText", [](TfrmMain& w) { w.ZoneText1->trigger(); },
       [](TfrmMain& w) {
         EXPECT_TRUE(CommitGridCell(w.frmZoneEdit1->grdZone, 2, "Description", "Boiler Room"));
         EXPECT_TRUE(CommitGridCell(w.frmZoneEdit1->grdZone, 2, "Description ", "Roof"));
       },
       [](TLYPanel& p) {
         *p.Zones.Item(3) = "";
         *p.Zones.Item(103) = "";
       },
       [](const TLYPanel& p) {
         EXPECT_EQ(*p.Zones.Item(3), "Boiler Room");
         EXPECT_EQ(*p.Zones.Item(103), "Roof");
       }},
      {"EventLogic", [](TfrmMain& w) { w.EventLogic1->trigger(); },
       [](TfrmMain& w) {
         QTableView* g = w.frmEvLogEdit1->grdEvLogic;
         EXPECT_TRUE(CommitGridCell(g, 3, "Logic", "OR"));
         EXPECT_TRUE(CommitGridCell(g, 3, "Cause 1", 12));
         EXPECT_TRUE(CommitGridCell(g, 3, "Cause 2", 14));
         EXPECT_TRUE(CommitGridCell(g, 3, "Time Delay", 45));
         EXPECT_TRUE(CommitGridCell(g, 3, "Effect Event", 321));
       },
       [](TLYPanel& p) { p.EventLogic.Item(4)->Clear(); },
       [](const TLYPanel& p) {
         const TLogicSequence& s = *p.EventLogic.Item(4);
         EXPECT_EQ(s.Logic, 2);
         EXPECT_EQ(s.GetCause(1), 12);
         EXPECT_EQ(s.GetCause(2), 14);
         EXPECT_EQ(s.TimeDelay, 45);
         EXPECT_EQ(s.EffectEvent, 321);
       }},
  };
}
