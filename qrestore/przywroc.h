#pragma once
// Unit przywroc: the restore window. Its layout, texts and wiring are the form definition
// in przywroc_form.cpp; here are its components and its three handlers.

#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "gui/label.h"

class TForm1 : public gui::TForm {
  public:
    explicit TForm1(gui::TComponent* Owner);

    gui::TButton* btnPrzywroc = nullptr;
    gui::TComboBox* combStawek = nullptr;
    gui::TLabel* Label1 = nullptr;
    gui::TLabel* Label2 = nullptr;
    gui::TButton* Button1 = nullptr;

    void btnPrzywrocClick(gui::TObject* Sender);
    void combStawekChange(gui::TObject* Sender);
    void Button1Click(gui::TObject* Sender);

  private:
    // After a level has been restored: "OK!" in Label2.
    void showOk();
};

// The window's form definition.
extern const gui::FormDefinition<TForm1> kForm1Definition;

extern TForm1* Form1;
