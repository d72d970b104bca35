/*
 * Writes the closing messages of a command that rewrote one level's file and returns its exit
 * status. Success and failure both print the clean-up's steps first and the history copy last on
 * `out`; a failure then adds its reason on `err`.
 */
#include "qbank/levels/level_rewrite_report.h"

#include "qbank/levels/clean_up_report.h"
#include "qbank/text/exit_status.h"

namespace qbank {

int reportRewrite(const BankFileTarget& target, const std::vector<bank::CleanUpStep>& cleanUp,
                  const bank::RewriteOutcome& outcome, const KeptCopy& kept,
                  const std::string& done, TextOut& out) {
    reportCleanUp(target.description(), cleanUp, false, out);
    out << target.description() << ": " << done
        << (outcome.inPlace ? "; rewritten in place (the file could not be replaced), so a "
                              "crash part-way would have lost questions"
                            : "")
        << '\n';
    reportKeptCopy(target, kept, out);
    return kExitSuccess;
}

int reportFailedRewrite(const BankFileTarget& target, const std::vector<bank::CleanUpStep>& cleanUp,
                        KeptCopy& kept, const bank::EInOutError& error, std::string_view pastTense,
                        TextOut& out, TextOut& err) {
    reportCleanUp(target.description(), cleanUp, false, out);
    // Comes before reportKeptCopy(), so that what is said of the copy holds after the drop. The
    // result alone decides whether the message adds that the file is as it was.
    const bool unchanged = dropUnusedCopy(target, kept);
    reportKeptCopy(target, kept, out);
    err << "qbank: " << target.description() << ": " << writeFailureText(error) << "; nothing "
        << pastTense << (unchanged ? ", the file is as it was" : "") << '\n';
    return kExitFailure;
}

}  // namespace qbank
