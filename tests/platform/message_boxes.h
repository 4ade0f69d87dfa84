// The fixture of the message box tests: the program's title, as the boxes take it for their
// caption, and the test's own title put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/application.h"

class MessageBoxes : public testing::Test {
  protected:
    void SetUp() override {
        savedTitle_ = Application->Title();
        Application->SetTitle("Quorvel");
    }
    void TearDown() override { Application->SetTitle(savedTitle_); }

  private:
    String savedTitle_;
};
