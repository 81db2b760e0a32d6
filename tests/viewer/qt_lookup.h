// Finding the viewer's menu items and dialog buttons by their texts, as a user finds them.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include "platform/qt/qt_layer.h"

namespace viewer_test {

// The item item_text of the menu menu_title in the frame's menu bar, or nullptr.
inline QAction* menu_action(const QString& menu_title, const QString& item_text) {
    for (QAction* title : platform::qt::frame()->menuBar()->actions()) {
        if (title->text() != menu_title) continue;
        for (QAction* item : title->menu()->actions()) {
            if (item->text() == item_text) return item;
        }
    }
    return nullptr;
}

// The dialog's button showing text, or nullptr.
inline QAbstractButton* button_with_text(QDialog& dialog, const QString& text) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

}  // namespace viewer_test
