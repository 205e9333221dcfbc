// A modal dialog built from its template: the controls are made in template
// order (which is also the tab order), placed in pixels through the dialog
// font's base units, and the dialog gets the template's client size. Push
// buttons with the ids 1 and 2 end the dialog with their id; Esc and the
// close box end it with 2, Enter presses the default button.
#pragma once
#include <QDialog>
#include <QFont>
#include <utility>
#include <vector>

#include "dialogs/dialog_templates.h"
#include "dialogs/dialog_units.h"

class QLabel;

class CMgTemplateDialog : public QDialog {
    Q_OBJECT
public:
    CMgTemplateDialog(const MgDialogTemplate& dialogTemplate, QWidget* parent);

    // The control with that id, or null.
    QWidget* control(int id) const;
    template<class T> T* control(int id) const { return qobject_cast<T*>(control(id)); }

    MgDialogBaseUnits baseUnits() const { return baseUnits_; }

    // Esc and the close box: the dialog ends with the cancel id.
    void reject() override;

    // The base units of a dialog font, measured as the desktop measures them.
    static MgDialogBaseUnits measureBaseUnits(const QFont& font);

protected:
    // Texts set by now are fitted (see fitTextsToContent) when first shown.
    void showEvent(QShowEvent* event) override;

    // Shows `picture` in a picture or icon control; the control takes the
    // picture's size, keeping its position. A null picture leaves it empty.
    static void setPicture(QLabel* control, const QPixmap& picture);

private:
    QWidget* createControl(const MgControlTemplate& control);
    void focusFirstControl();
    // The layout was made for another face of the same size: a text label
    // too narrow for its text grows (away from its aligned edge) up to the
    // dialog's margin, so no text is cut off.
    void fitTextsToContent();

    MgDialogBaseUnits baseUnits_;
    std::vector<std::pair<int, QWidget*>> controls_;  // id and widget, template order
    bool fitted_ = false;                             // texts fitted at the first show
};
