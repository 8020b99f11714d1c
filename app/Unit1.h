// The main window: lists the names of the drawing's layer groups and layers and, after OK,
// answers the host with the job that gives every one of them an empty name. When the answer
// cannot be written, the window stays open until it is written or the user gives up. A line
// beside the buttons says when Lumo is busy, and when there was no drawing to read.
//
// TForm1, Button1, OKflag and JG keep the names the window has always had: the tests and the
// guide are written against them.
#pragma once

#include <memory>
#include <string>

#include "app/RetryingSave.h"
#include "gui/Gui.h"
#include "lumo/Exchange.h"

class TForm1 {
  public:
    // exePath: the full path of the running executable; the exchange file and the window
    // position file lie beside it.
    TForm1(gui::Application& application, std::u16string exePath);

    // Event handlers, bound to the window in the constructor.
    void FormShow();
    // Reads the drawing and fills the lists, once the window shows.
    void FormShown();
    void Button1Click();
    void Button2Click();
    // Decides whether the window may close: after OK only once the answer is written.
    bool FormCloseQuery();
    void FormClose();

    void OpenDatFile();
    void SaveDatFile();

    std::u16string AppPath;       // the executable's folder, ending with the path separator
    std::u16string DatFile;       // the window position file
    bool OKflag = false;          // the user pressed OK: the clearing job runs at close
    std::unique_ptr<TJGdata> JG;  // the drawing, from the show event to the close event

    // The controls in tab order; the window owns them.
    gui::Form& Form;
    gui::Panel& Panel1;
    gui::Label& Label1;
    gui::Label& Label2;
    gui::ListBox& ListBox1;
    gui::ListBox& ListBox2;
    gui::Panel& Panel2;
    gui::Button& Button1;
    gui::Button& Button2;
    gui::Label& Label3;  // the status line

  private:
    void ClearLayerNames();
    std::u16string ExchangeFile() const;
    void AnswerDone(bool written);
    void ShowTrying(bool trying);
    std::u16string DrawingNote(bool read) const;

    std::u16string exePath_;
    RetryingSave answer_;   // writes the clearing job for the host
    bool written_ = false;  // the clearing job is in the exchange file
    std::u16string note_;   // the status line when Lumo is not busy
};
