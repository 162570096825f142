SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The balances a run of the balance routines gives each account of its
-- year: main accounts and class headings rolled up, and for a comparative
-- run the balance at the comparison date. A work table like neracaawal, the
-- session's own for the run (lap_TabelKerja): the statements read the
-- balances from here, and no report writes the chart's rows, so a
-- read-only server builds them too. NULL: not computed for that account.
CREATE TABLE IF NOT EXISTS saldoperkiraan (
  kode_perk     VARCHAR(10) NOT NULL,
  saldo         DOUBLE      NULL,
  saldo_blnlalu DOUBLE      NULL,
  PRIMARY KEY (kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
