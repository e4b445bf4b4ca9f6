/*
 * Checks how error reports carry text, source line and cause, and how results pass them up through
 * nested calls. Three small parsing functions supply the failures: a digit parser creates the
 * report, and the pair functions hand it on through the early-return macros. The remaining tests
 * add context, which turns the earlier report into the cause of a new outer one.
 */
#include "platform/src/error_report.hpp"

#include <string>

#include <gtest/gtest.h>

#include "platform/src/result.hpp"

namespace platform {
namespace {

Result<int> parse_digit(char c) {
  if (c < '0' || c > '9') return ErrorReport("not a digit");
  return c - '0';
}

Result<int> parse_pair(const std::string& text) {
  // A bad character returns from here with the digit parser's report: "4x" gives tens = 4, then
  // fails on the second digit. Text shorter than two characters makes at() throw std::out_of_range
  // instead of giving an error result.
  ASSIGN_OR_RETURN(const int tens, parse_digit(text.at(0)));
  ASSIGN_OR_RETURN(const int ones, parse_digit(text.at(1)));
  return tens * 10 + ones;
}

Status check_pair(const std::string& text) {
  // The parsed number is dropped; just success or the error reaches the caller.
  RETURN_IF_ERROR(parse_pair(text));
  return ok();
}

TEST(ErrorReport, TextIsTheOutermostMessageOnly) {
  // The report records the line it is constructed on. The next statement computes that as its own
  // line minus one, so the two must stay adjacent.
  ErrorReport inner("Invalid pdu length");
  const int line = __LINE__ - 1;
  EXPECT_EQ(inner.text(), "Invalid pdu length");
  EXPECT_EQ(inner.line(), line);
  EXPECT_NE(std::string(inner.file()).find("error_report_test.cpp"), std::string::npos);

  ErrorReport outer = std::move(inner).with_context("Unsupported data received");
  EXPECT_EQ(outer.text(), "Unsupported data received");
  ASSERT_NE(outer.cause(), nullptr);
  EXPECT_EQ(outer.cause()->text(), "Invalid pdu length");
  EXPECT_EQ(outer.chain_text(), "Unsupported data received: Invalid pdu length");
}

TEST(ErrorReport, EndOfInputKindIsKeptButNotByAWrapper) {
  ErrorReport report = end_of_input("short");
  EXPECT_TRUE(report.is_end_of_input());
  // The wrapper does not take over the end-of-input kind, so that test has to be made before
  // context is added.
  EXPECT_FALSE(std::move(report).with_context("outer").is_end_of_input());
}

TEST(Result, PropagatesValuesAndErrors) {
  auto good = parse_pair("42");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 42);

  auto bad = parse_pair("4x");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "not a digit");

  EXPECT_TRUE(check_pair("10"));
  EXPECT_EQ(check_pair("x0").error().text(), "not a digit");
}

TEST(Result, WithContextWrapsOnlyFailures) {
  EXPECT_EQ(*with_context(parse_digit('7'), "context"), 7);
  auto wrapped = with_context(parse_digit('z'), "Error parsing aare object");
  ASSERT_FALSE(wrapped);
  EXPECT_EQ(wrapped.error().text(), "Error parsing aare object");
  EXPECT_EQ(wrapped.error().cause()->text(), "not a digit");
}

TEST(Result, WithContextTakesAReportMadeBeforehand) {
  EXPECT_EQ(*with_context(parse_digit('7'), ErrorReport("context")), 7);
  // Nothing may come between this line and the next, which derives this line's number. The wrapped
  // error must report this line, where the context was built, and not the later one where it is
  // attached.
  ErrorReport context("Unsupported data received");
  const int line = __LINE__ - 1;
  auto wrapped = with_context(parse_digit('z'), std::move(context));
  ASSERT_FALSE(wrapped);
  EXPECT_EQ(wrapped.error().text(), "Unsupported data received");
  EXPECT_EQ(wrapped.error().line(), line);
  ASSERT_NE(wrapped.error().cause(), nullptr);
  EXPECT_EQ(wrapped.error().chain_text(), "Unsupported data received: not a digit");
}

}  // namespace
}  // namespace platform
