#include "qrestore/przywroc.h"

#include "bank/restore.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(gui::TComponent* Owner) : gui::TForm(Owner) {
    gui::loadForm(*this, kForm1Definition);
}

// A file error (EInOutError) is not caught here: it leaves the handler, skipping the
// remaining steps, and the application reports it.
void TForm1::btnPrzywrocClick(gui::TObject*) {
    bank::RestoreLevel(combStawek->Text());
    showOk();
}

void TForm1::Button1Click(gui::TObject*) {
    bank::RestoreAllLevels([this] { showOk(); });
}

void TForm1::combStawekChange(gui::TObject*) {
    Label2->setVisible(false);
}

void TForm1::showOk() {
    Label2->setVisible(true);
    Label2->setCaption("OK!");
}
