#pragma once

#include "report/report_pdf.h"
#include "verification/verification_record.h"

#include <QByteArray>

namespace vestrix::report {

// The certificate of a finished verification as a PDF (A4, portrait, one
// page): the instrument, the reference equipment, the conditions and who
// verified, the table of readings and errors, the indication error plotted
// against the load within the class's limits, the verdict against the
// class asked for and the best class met, and the signature fields.
QByteArray CertificatePdf(const verification::VerificationRecord& record, const ReportWords& words);

}  // namespace vestrix::report
