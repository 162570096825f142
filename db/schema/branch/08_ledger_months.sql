SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Each account's movement per month: the debit and credit of the journal
-- lines that count in the statements (a line whose header is validated on
-- the line's date), kept by the triggers on tjurnal_d and tjurnal_m in the
-- same transaction as the lines (db/triggers/branch/50_journal_months.sql).
-- A statement at a date reads the months before the date's month from here
-- and only the lines of its last month.
--
-- Sesi spreads the rows a busy month shares over the sessions that write
-- it (the connection's id modulo 16): two desks saving at once then each
-- update their own row of the cash account instead of queueing on one row
-- until the other commits, or deadlocking on two accounts taken in the
-- other order. A month's figure is the sum over its Sesi rows;
-- jrn_HitungBulan recounts a month into one row per account.
CREATE TABLE IF NOT EXISTS tjurnal_bulan (
  Tahun     INT           NOT NULL,
  Bulan     TINYINT       NOT NULL,
  Kode_perk VARCHAR(10)   NOT NULL,
  Sesi      TINYINT       NOT NULL DEFAULT 0,
  Debet     DECIMAL(24,4) NOT NULL DEFAULT 0,
  Kredit    DECIMAL(24,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (Tahun, Bulan, Kode_perk, Sesi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
