SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The consolidated balances of the profit-and-loss accounts that a run of
-- a date writes when the consolidation database itself is the target, as
-- into a branch's own work table of that name.
CREATE TABLE IF NOT EXISTS saldoperkiraan (
  kode_perk     VARCHAR(10) NOT NULL,
  saldo         DOUBLE      NULL,
  saldo_blnlalu DOUBLE      NULL,
  PRIMARY KEY (kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
