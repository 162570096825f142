SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A branch whose journal lines were written before their months were kept
-- gets its months counted once; afterwards the triggers keep them.
DELIMITER $$
BEGIN NOT ATOMIC
  IF NOT EXISTS (SELECT 1 FROM tjurnal_bulan) AND EXISTS (SELECT 1 FROM tjurnal_d) THEN
    CALL jrn_HitungSemuaBulan();
  END IF;
END$$
DELIMITER ;
