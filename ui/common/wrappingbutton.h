// A push button whose caption wraps, as the start window's do.

#pragma once

#include <QPushButton>

/// A push button whose caption wraps onto several lines within its width.
class WrappingButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit WrappingButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
