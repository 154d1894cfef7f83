#pragma once
// The empty frame under the editors: fills the client area that no editor covers.
#include <QFrame>

class TfrmShadow : public QFrame {
  Q_OBJECT
 public:
  explicit TfrmShadow(QWidget* parent = nullptr);
};
